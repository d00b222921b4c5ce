#pragma once

namespace corvanta {

// Puts Qt's own texts (standard buttons, file choosers, the details button of
// a box, date and time editors) into Chinese and makes Chinese the default
// locale, whatever the machine's locale is: the desk speaks one language.
// Needs the application object; once per process is enough, a second call
// changes nothing. False when Qt's Chinese translations are not installed,
// in which case Qt's texts stay as Qt ships them.
bool useChineseTexts();

} // namespace corvanta
