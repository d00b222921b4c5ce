/*
 * Checks the text form of a card image: one line per slot up to the last filled one, CR-LF line
 * ends and a missing final line break accepted on input, and bad characters, over-long blocks or
 * too many slots refused with ConversionError. The device test checks that ReadImageText stops at
 * kMaxImageTextBytes plus one byte, whether or not the input holds an image.
 */
#include "core/reader/codecs.h"
#include "core/reader/image_text.h"

#include <QBuffer>
#include <QTest>

using namespace corvanta;

class TestImageText : public QObject {
    Q_OBJECT

private slots:
    void oneSlotPerLine() {
        CardImage image;
        image[0] = QString(32, 'A');
        image[2] = QStringLiteral("0102");
        // Slot 1 is empty and becomes an empty line. Empty slots after slot 2 add nothing, so the
        // text ends with the line break of the last filled slot.
        QCOMPARE(ImageToText(image), QString(32, 'A') + "\n\n0102\n");
        QCOMPARE(ImageFromText(ImageToText(image)), image);
        QCOMPARE(ImageToText(CardImage()), QString());
    }

    void textFromOtherSystemsIsTaken() {
        const CardImage image = ImageFromText("ab12\r\n\r\nFF");
        QCOMPARE(image[0], QStringLiteral("ab12"));
        QVERIFY(image[1].isEmpty());
        QCOMPARE(image[2], QStringLiteral("FF"));
        QVERIFY(image[3].isEmpty());
    }

    void unusableTextIsRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("not hex") << "12G4\n";
        QTest::newRow("space inside") << "12 34\n";
        QTest::newRow("block too long") << QString(33, '0') + "\n";
        // Fifteen lines are accepted as an image in the device test below, so a sixteenth slot is
        // one too many.
        QTest::newRow("sixteen slots") << QString("00\n").repeated(16);
    }
    void unusableTextIsRefused() {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(ConversionError, ImageFromText(text));
    }

    // A device is read only as far as an image can reach, whatever it holds.
    void readingStopsWhereNoImageReaches_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("image");
        // Fifteen 32-character lines with CR-LF make 15 × 34 = 510 bytes, read whole so that slot
        // 14 is filled.
        QTest::newRow("fifteen full lines, carriage returns")
            << (QByteArray(32, 'F') + "\r\n").repeated(15) << true;
        QTest::newRow("a megabyte of zero bytes") << QByteArray(1 << 20, '\0') << false;
        QTest::newRow("a megabyte of digits on one line") << QByteArray(1 << 20, '0') << false;
        QTest::newRow("a megabyte of short lines") << QByteArray("0\n").repeated(1 << 19) << false;
    }
    void readingStopsWhereNoImageReaches() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, image);
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        if (image)
            QCOMPARE(ReadImageText(device)[14], QString(32, 'F'));
        else
            QVERIFY_THROWS_EXCEPTION(ConversionError, ReadImageText(device));
        // Even from a megabyte, at most one byte past the limit may have been taken from the
        // device.
        QVERIFY(device.pos() <= kMaxImageTextBytes + 1);
    }
};

QTEST_GUILESS_MAIN(TestImageText)
#include "test_image_text.moc"
