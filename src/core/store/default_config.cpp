/*
 * The config table's starting settings, as column names with their text.
 */
#include "core/store/default_config.h"

namespace corvanta {

Row defaultConfigRow() {
    return Row{
        {"xqno", "1"}, {"ComPort", "COM1"}, {"sSec", "1"}, {"eSec", "4"}, {"sysp", "FFFFFF"}};
}

} // namespace corvanta
