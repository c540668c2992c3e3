/*
 * Tests GameUtil's helpers. These cover an identifier and a music switch kept in a UserDefaults
 * file, and seconds turned into a clock time under several time zones. They also cover score
 * images built from digit images, image transforms, route copying, coordinate midpoints, fixed
 * award and treasure offsets around a position, and ten-letter report keys. Each settings test
 * uses its own temporary folder, so the file starts empty. LocalTimeZone changes TZ for one loop
 * pass and restores it. A scripted number source makes EncryptKey's output predictable.
 */
#include "util/GameUtil.h"

#include "platform/storage/UserDefaults.h"
#include "platform/ui/ImageLibrary.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <cmath>
#include <ctime>
#include <gtest/gtest.h>

using platform::Coordinate;
using platform::ImageLibrary;
using platform::UserDefaults;

namespace {

TEST(GameUtilTest, UuidIsMadeOnceInUpperCase)
{
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath("runquest.conf"));
    // The first call on an empty file must create an upper-case UUID in 8-4-4-4-12 form and store
    // it under MPUUID.
    const QString uuid = GameUtil::getUUID(defaults);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$").match(uuid).hasMatch())
        << uuid.toStdString();
    EXPECT_EQ(GameUtil::getUUID(defaults), uuid);
    EXPECT_EQ(UserDefaults(defaults.filePath()).string("MPUUID"), uuid)
        << "kept where the next launch finds it";

    // An empty stored string counts as absent and is replaced. A non-empty string is returned as
    // it is, even one not shaped like a UUID.
    defaults.setValue("MPUUID", "");
    const QString remade = GameUtil::getUUID(defaults);
    EXPECT_NE(remade, uuid) << "an empty value is no identifier";
    EXPECT_FALSE(remade.isEmpty());

    defaults.setValue("MPUUID", "kept-from-an-earlier-launch");
    EXPECT_EQ(GameUtil::getUUID(defaults), "kept-from-an-earlier-launch");
}

TEST(GameUtilTest, MusicSwitchIsOffUntilTurnedOn)
{
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath("runquest.conf"));
    // A missing key reads as off. After it is set to false the key still exists, so off is stored,
    // not removed.
    EXPECT_FALSE(GameUtil::getBackgroundMusic(defaults));
    GameUtil::setBackgroundMusic(defaults, true);
    EXPECT_TRUE(GameUtil::getBackgroundMusic(defaults));
    EXPECT_EQ(defaults.integer("isMusicOpen"), 1) << "stored as a number";
    GameUtil::setBackgroundMusic(defaults, false);
    EXPECT_FALSE(GameUtil::getBackgroundMusic(defaults));
    EXPECT_TRUE(defaults.contains("isMusicOpen"));
}

// Runs the test body with the process's local time zone set to `zone`, and puts the old one back after.
class LocalTimeZone
{
public:
    // The old value, and whether TZ was set at all, are captured before overwriting so the
    // destructor can restore or unset it. tzset makes the C library reread TZ for local-time
    // conversions.
    explicit LocalTimeZone(const char *zone) : m_old(qgetenv("TZ")), m_hadOld(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalTimeZone()
    {
        if (m_hadOld)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        // Rereads TZ after restoring it so later tests convert in the original zone.
        tzset();
    }

private:
    QByteArray m_old;
    bool m_hadOld;
};

TEST(GameUtilTest, ElapsedSecondsReadAsClockTimeInEveryZone)
{
    // Parsing is lenient: text with no digits gives 0 and "12abc" gives 12. Times wrap at a day,
    // so 86400 shows 00:00:00, while 3725 is 1 h 2 min 5 s.
    const struct
    {
        const char *seconds;
        const char *shown;
    } rows[] = {{"0", "00:00:00"},     {"59", "00:00:59"}, {"3725", "01:02:05"},  {"abc", "00:00:00"},
                {"12abc", "00:00:12"}, {"", "00:00:00"},   {"86399", "23:59:59"}, {"86400", "00:00:00"}};
    // Zones west and east of Greenwich, one at a half hour and one at fourteen hours ahead.
    for (const char *zone :
         {"UTC", "Asia/Shanghai", "America/St_Johns", "Pacific/Kiritimati", "America/New_York"}) {
        LocalTimeZone local(zone);
        // For the other zones this guards that TZ really took effect at the epoch, so a zone-blind
        // result cannot pass by accident.
        if (qstrcmp(zone, "UTC") != 0) {
            ASSERT_NE(QDateTime::fromSecsSinceEpoch(0).offsetFromUtc(), 0) << zone << " is in effect";
        }
        // Every zone must give the same text, so the conversion must not add the local offset.
        for (const auto &row : rows)
            EXPECT_EQ(GameUtil::ChangeTimeWithZone(row.seconds).toString("HH:mm:ss"), row.shown)
                << zone << " \"" << row.seconds << '"';
    }
}

TEST(GameUtilTest, DigitImagesAreTenOfOneSize)
{
    // All ten digit images must match n0's size, which the score test relies on to cut the score
    // image into equal slices.
    const QSizeF size = ImageLibrary::named("n0.png").deviceIndependentSize();
    EXPECT_FALSE(size.isEmpty());
    for (char digit = '0'; digit <= '9'; ++digit)
        EXPECT_EQ(ImageLibrary::named(QStringLiteral("n%1.png").arg(digit)).deviceIndependentSize(), size)
            << digit;
}

// The image as plain 32-bit pixels, for comparing pixels whatever the format it was made in.
QImage pixels(const QImage &image)
{
    // Converting both sides to one format lets QImage equality compare pixels rather than fail on
    // format alone.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(GameUtilTest, ScoreImageSetsTheDigitImagesSideBySide)
{
    const QImage digit = pixels(ImageLibrary::named("n0.png").toImage());
    const int w = digit.width();
    const int h = digit.height();
    // Scores are clamped: anything above 999999 shows six nines and a negative shows 0. The image
    // is the digit count times one digit image wide.
    const struct
    {
        qint64 value;
        const char *digits;
    } rows[] = {{0, "0"}, {7, "7"}, {2047, "2047"}, {999999, "999999"}, {2000000, "999999"}, {-3, "0"}};
    for (const auto &row : rows) {
        const QImage image = pixels(GameUtil::ConvertScoresToImage(row.value));
        const QString digits = row.digits;
        ASSERT_EQ(image.size(), QSize(int(digits.size()) * w, h)) << row.value;
        // The slice at i × w must equal the digit image for that position.
        for (int i = 0; i < digits.size(); ++i)
            EXPECT_EQ(image.copy(i * w, 0, w, h),
                      pixels(ImageLibrary::named(QStringLiteral("n%1.png").arg(digits[i])).toImage()))
                << row.value << " digit " << i;
    }
}

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

TEST(GameUtilTest, ImageOperationsKeepOrScaleTheSize)
{
    QImage marked = filled({40, 20}, Qt::blue);
    marked.setPixel(0, 0, qRgb(255, 0, 0));
    // A 180° turn moves the red marker from (0, 0) to the opposite corner, (39, 19).
    const QImage turned = GameUtil::rotate180Image(marked);
    EXPECT_EQ(turned.size(), marked.size());
    EXPECT_EQ(turned.pixel(39, 19), qRgb(255, 0, 0));
    EXPECT_EQ(turned.pixel(0, 0), QColor(Qt::blue).rgb());

    // Zoom multiplies both sides: 40 × 0.4 = 16 and 20 × 0.4 = 8. A factor of zero or NaN gives a
    // null image.
    EXPECT_EQ(GameUtil::zoomImage(marked, 0.4).size(), QSize(16, 8));
    EXPECT_EQ(GameUtil::zoomImage(marked, 2).size(), QSize(80, 40));
    EXPECT_TRUE(GameUtil::zoomImage(marked, 0).isNull());
    EXPECT_TRUE(GameUtil::zoomImage(marked, std::nan("")).isNull());
}

TEST(GameUtilTest, FlagNumberIsWhiteNearTheMiddle)
{
    const QImage flag = filled({60, 80}, QColor(200, 30, 30));
    const QImage numbered = pixels(GameUtil::addText(flag, "7"));
    ASSERT_EQ(numbered.size(), flag.size());
    // The glyph starts 8 pixels left of the middle and stands on the baseline at half the height.
    int whiteAbove = 0;
    int whiteBelow = 0;
    // Counts near-white pixels, red and green above 240, which the red ground at 200 fails, above
    // and below row 40, half of the 80 px height.
    for (int y = 0; y < numbered.height(); ++y)
        for (int x = 0; x < numbered.width(); ++x)
            if (qRed(numbered.pixel(x, y)) > 240 && qGreen(numbered.pixel(x, y)) > 240)
                (y < 40 ? whiteAbove : whiteBelow)++;
    EXPECT_GT(whiteAbove, 20);
    EXPECT_LT(whiteBelow, 5) << "nothing much below the baseline";
    // Empty text leaves the image pixel for pixel unchanged.
    EXPECT_EQ(pixels(GameUtil::addText(flag, "")), pixels(flag)) << "no text, no change";
}

TEST(GameUtilTest, RoutesAreCopiedInOrder)
{
    const QJsonArray points{QJsonObject{{"Lat", 22.5}}, QJsonObject{{"Lat", 22.6}}, 3};
    // The copy must equal the input, including the non-object element 3, and removing from the
    // copy leaves the input with 3 elements.
    QJsonArray copy = GameUtil::getRoutes(points);
    EXPECT_EQ(copy, points);
    copy.removeFirst();
    EXPECT_EQ(points.size(), 3) << "the caller changes its own list";
}

TEST(GameUtilTest, MidpointOfTwoCoordinates)
{
    // The midpoint is the plain average of each axis and does not depend on order: (22.5 + 22.6) /
    // 2 = 22.55 and (114.0 + 114.2) / 2 = 114.1.
    const struct
    {
        Coordinate a, b, middle;
    } rows[] = {{{22.5, 114.0}, {22.6, 114.2}, {22.55, 114.1}},
                {{22.6, 114.2}, {22.5, 114.0}, {22.55, 114.1}},
                {{-10, -20}, {10, 20}, {0, 0}},
                {{1, 1}, {1, 1}, {1, 1}}};
    for (const auto &row : rows) {
        const Coordinate middle = GameUtil::CenterCoordinate(row.a, row.b);
        EXPECT_NEAR(middle.latitude, row.middle.latitude, 1e-12);
        EXPECT_NEAR(middle.longitude, row.middle.longitude, 1e-12);
    }
}

TEST(GameUtilTest, EightAwardsLieAroundTheRunner)
{
    // Around (22.5, 114.0), type 1 lies 0.00095 north and south. Type 2 lies to the north-east,
    // south-east and 0.001 west. Type 3 lies 0.001 east, south-west and north-west, with diagonals
    // at 0.00068. Indexes run from 0 to 7 in this order.
    const struct
    {
        int type;
        double lat, lon;
    } expected[] = {{1, 22.50095, 114.0},     {1, 22.49905, 114.0},    {2, 22.50068, 114.00068},
                    {2, 22.49932, 114.00068}, {2, 22.5, 113.999},      {3, 22.5, 114.001},
                    {3, 22.49932, 113.99932}, {3, 22.50068, 113.99932}};
    const QList<AwardItem> awards = GameUtil::set8Awards({22.5, 114.0});
    ASSERT_EQ(awards.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(awards[i].index, i);
        EXPECT_EQ(awards[i].type, expected[i].type) << i;
        EXPECT_FALSE(awards[i].isAte) << i;
        EXPECT_NEAR(awards[i].lat, expected[i].lat, 1e-9) << i;
        EXPECT_NEAR(awards[i].lon, expected[i].lon, 1e-9) << i;
    }
}

TEST(GameUtilTest, TreasureOffsetsRingTheRunner)
{
    // A fixed list of 23 offsets is checked at its ends and extremes. Each offset stays within
    // 0.0024 on both axes and more than 0.0015 from the origin.
    const QList<TreasureOffset> offsets = GameUtil::RandomTreasure();
    ASSERT_EQ(offsets.size(), 23);
    EXPECT_DOUBLE_EQ(offsets.first().Lat, 0.0001);
    EXPECT_DOUBLE_EQ(offsets.first().Lng, -0.001869);
    EXPECT_DOUBLE_EQ(offsets[17].Lat, 0.002327) << "the farthest north";
    EXPECT_DOUBLE_EQ(offsets[10].Lng, 0.002036) << "the farthest east";
    EXPECT_DOUBLE_EQ(offsets.last().Lat, 0.000638);
    EXPECT_DOUBLE_EQ(offsets.last().Lng, -0.001826);
    for (const TreasureOffset &offset : offsets) {
        EXPECT_LT(std::abs(offset.Lat), 0.0024);
        EXPECT_LT(std::abs(offset.Lng), 0.0024);
        EXPECT_GT(std::hypot(offset.Lat, offset.Lng), 0.0015) << "a ring, never on the runner";
    }
}

TEST(GameUtilTest, ReportKeyFromAFixedSource)
{
    // Builds a callable that returns the listed numbers in turn, wrapping round, so EncryptKey's
    // draws are fixed.
    const auto sequence = [](std::vector<quint32> numbers) {
        return [numbers, next = size_t(0)]() mutable { return numbers[next++ % numbers.size()]; };
    };
    // The rows fit this rule: each draw picks remaining[n % remaining count] and removes it. All
    // zeros give a to j in order. 0xffffffff % 26 = 21 picks v, then 0xffffffff % 25 = 20 picks u
    // among the 25 letters left.
    EXPECT_EQ(GameUtil::EncryptKey(sequence({0})), "abcdefghij");
    EXPECT_EQ(GameUtil::EncryptKey(sequence({25, 24, 23, 22, 21, 20, 19, 18, 17, 16})), "zyxwvutsrq");
    EXPECT_EQ(GameUtil::EncryptKey(sequence({0xffffffffu})), "vupldethfa");
    EXPECT_EQ(GameUtil::EncryptKey(sequence({7, 100, 3, 0x80000000u, 26, 0, 99, 5, 12, 1})), "haejgbzltd");
}

TEST(GameUtilTest, ReportKeysAreTenDistinctLettersAndDiffer)
{
    QSet<QString> keys;
    // There are about 1.9 × 10^13 keys of ten distinct letters, so 2000 random keys are expected
    // to have no repeats.
    for (int i = 0; i < 2000; ++i) {
        const QString key = GameUtil::EncryptKey();
        ASSERT_TRUE(QRegularExpression("^[a-z]{10}$").match(key).hasMatch()) << key.toStdString();
        ASSERT_EQ(QSet<QChar>(key.begin(), key.end()).size(), 10) << key.toStdString();
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), 2000);
}

} // namespace
