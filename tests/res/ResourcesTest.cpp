/*
 * Tests the resource lookups. LoadString must give the expected text for a string id, and an empty
 * string for an icon id or an unknown id. LoadIcon must give a null icon for ids that are not
 * icons. Each icon size listed in a row must be drawn with a transparent corner and enough opaque
 * pixels. A scaled-screen request must equal the pixmap drawn at the device size.
 */
#include "res/Resources.h"

#include <QTest>

class TestResources final : public QObject
{
    Q_OBJECT

private slots:
    void Strings_data();
    void Strings();
    void Icons_data();
    void Icons();
};

void TestResources::Strings_data()
{
    QTest::addColumn<int>("nId");
    QTest::addColumn<QString>("strExpected");
    QTest::newRow("menu") << 101 << QString::fromUtf8("&O programie...");
    QTest::newRow("icon id") << 128 << QString();
    QTest::newRow("none") << -1 << QString();
}

void TestResources::Strings()
{
    QFETCH(int, nId);
    QFETCH(QString, strExpected);
    QCOMPARE(Resources::LoadString(nId), strExpected);
}

void TestResources::Icons_data()
{
    QTest::addColumn<int>("nId");
    QTest::addColumn<QList<QSize>>("sizes"); // empty: no such icon
    QTest::newRow("app") << 128
                         << QList<QSize> { QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64),
                                QSize(128, 128) };
    const QList<QSize> buttonSizes { QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48) };
    QTest::newRow("reload") << 138 << buttonSizes;
    QTest::newRow("about") << 142 << buttonSizes;
    QTest::newRow("string id") << 101 << QList<QSize> {};
    QTest::newRow("none") << 0 << QList<QSize> {};
}

void TestResources::Icons()
{
    QFETCH(int, nId);
    QFETCH(QList<QSize>, sizes);
    const QIcon icon = Resources::LoadIcon(nId);
    // A null icon is expected exactly when the row lists no sizes, so the string id and 0 must
    // both yield null.
    QCOMPARE(icon.isNull(), sizes.isEmpty());
    for (const QSize& size : sizes) {
        QVERIFY(icon.availableSizes().contains(size));
        // Drawn, not blank: some pixels opaque, the corners see-through.
        const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), size);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        int nOpaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                nOpaque += qAlpha(image.pixel(x, y)) == 255 ? 1 : 0;
        // At least an eighth of the pixels must be fully opaque; for example, 32 of the 256 at
        // 16x16.
        QVERIFY(nOpaque >= size.width() * size.height() / 8);
    }
    if (sizes.isEmpty())
        return;
    // A screen scaled by 1.5 or 2 gets the picture drawn for its pixels, not
    // the smallest one blown up: the button icons at 16, the About box's at 32.
    for (const int nLogical : { 16, 32 }) {
        for (const qreal dRatio : { 1.5, 2.0 }) {
            // For example, 16 at 1.5 gives 24x24, which only the button rows list; sizes a row
            // does not list are skipped.
            const QSize device = QSize(nLogical, nLogical) * dRatio;
            if (!sizes.contains(device))
                continue;
            const QPixmap scaled = icon.pixmap(QSize(nLogical, nLogical), dRatio);
            QCOMPARE(scaled.size(), device);
            QImage image = scaled.toImage().convertToFormat(QImage::Format_ARGB32);
            // Reset to 1.0 so the comparison with the device-size pixmap's image does not depend
            // on the scaled pixmap's ratio.
            image.setDevicePixelRatio(1.0);
            QCOMPARE(image, icon.pixmap(device).toImage().convertToFormat(QImage::Format_ARGB32));
        }
    }
}

QTEST_MAIN(TestResources)
#include "ResourcesTest.moc"
