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
    QTest::newRow("app") << 128 << QList<QSize> { QSize(32, 32), QSize(16, 16) };
    QTest::newRow("reload") << 138 << QList<QSize> { QSize(16, 16) };
    QTest::newRow("about") << 142 << QList<QSize> { QSize(16, 16) };
    QTest::newRow("string id") << 101 << QList<QSize> {};
    QTest::newRow("none") << 0 << QList<QSize> {};
}

void TestResources::Icons()
{
    QFETCH(int, nId);
    QFETCH(QList<QSize>, sizes);
    const QIcon icon = Resources::LoadIcon(nId);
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
        QVERIFY(nOpaque >= size.width() * size.height() / 8);
    }
}

QTEST_MAIN(TestResources)
#include "ResourcesTest.moc"
