/*
 * Tests of WBTextTool that tap a layer, answer the text prompt through scripted dialogs, and then
 * read the layer's pixels. The fixture installs ScriptedDialogs as the shared dialogs, so each
 * prompt stays open until a test answers it with answerPrompt. Each test taps with tapAt, answers
 * or cancels, and then checks the completion count, the ink's bounding box and its colour or
 * alpha. The TextToolScales suite repeats the layer-resolution checks at screen scales 1 and 2.
 */
#include "platform/Dialogs.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestEnv.h"
#include "tools/TextFont.h"
#include "tools/WBTextTool.h"
#include "tools/WBToolSettings.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

namespace {
// The box that holds every pixel with any coverage, in pixels.
QRect inkBox(const Image& img) {
    // A default QRect is null, and uniting 1×1 rects grows it, so an image with no pixel above
    // zero alpha gives a box that isEmpty reports as empty.
    QRect box;
    const QImage& q = img.qimage();
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x)
            if (qAlpha(q.pixel(x, y)) > 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

class TextTool : public ::testing::Test {
protected:
    void SetUp() override {
        auto d = std::make_unique<ScriptedDialogs>();
        // The fixture keeps a raw pointer while Dialogs takes ownership. TearDown clears the
        // shared dialogs, so the pointer is only valid during a test.
        dialogs = d.get();
        Dialogs::setShared(std::move(d));
        // An empty name restores the default font; FontComesFromTheProcessWideName checks this,
        // and it keeps a name set by one test from reaching the next.
        TextFont::setCurrentName({});
        // Opaque pure red, so the colour test can recognise every inked pixel by its channels.
        settings.primaryColor = Color{1, 0, 0, 1};
        // The tests rebuild the same 44-pixel font to work out where the text line should fall.
        settings.fontSize = 44;
    }
    void TearDown() override { Dialogs::setShared(nullptr); }

    // Begin, a move, and the end at `at` on the layer; the prompt stays open.
    void tapAt(WBTextTool& tool, const std::shared_ptr<ImageView>& layer, QPointF at) {
        // The move ends back at `at`. The first test expects lastPoint to equal the tap point, so
        // the detour must not change where the text is anchored.
        tool.touchBeganInImageViewWithSettings(Touch(at, at), layer, &settings);
        tool.touchMoved(Touch(at + QPointF(3, 3), at));
        tool.touchEnded(Touch(at, at + QPointF(3, 3)));
    }

    // 400×300 with no image at first; the first test checks the image is still null until the
    // prompt is answered.
    std::shared_ptr<ImageView> layer = std::make_shared<ImageView>(QRectF(0, 0, 400, 300));
    // Besides the test environment, this restores the screen scale to 1 after each test, as
    // TextToolScales relies on.
    TestEnv env;
    ScriptedDialogs* dialogs = nullptr;
    WBToolSettings settings;
    // Counts calls of the completion callback each tool is given.
    int completions = 0;
};
} // namespace

TEST_F(TextTool, AnsweredTextIsDrawnInThePrimaryColourAboveAndRightOfTheTouchThenCompletes) {
    WBTextTool tool([&] { ++completions; });
    tapAt(tool, layer, {100, 200});
    // The tap alone must raise exactly one prompt with these title and message strings.
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].kind, "prompt");
    EXPECT_EQ(dialogs->shown()[0].title, "Text Tool");
    EXPECT_EQ(dialogs->shown()[0].message, "Enter the text to draw.");
    EXPECT_EQ(completions, 0); // nothing happens until the answer
    EXPECT_TRUE(layer->image().isNull());

    // Passing text answers the open prompt; it returns true here because the tap left a prompt
    // waiting.
    ASSERT_TRUE(dialogs->answerPrompt(QString("Hello")));
    EXPECT_EQ(completions, 1);
    // styleString2 records the font name the text was drawn with, here the default because SetUp
    // cleared the name.
    EXPECT_EQ(tool.styleString2, TextFont::kDefaultName);
    EXPECT_EQ(tool.lastPoint, QPointF(100, 200));
    const Image& img = layer->image();
    ASSERT_FALSE(img.isNull());
    // A layer with no image gets one the size of its 400×300 rect at scale 1, the scale TestEnv
    // leaves set.
    EXPECT_EQ(img.pixelSize(), QSize(400, 300));
    EXPECT_DOUBLE_EQ(img.scale(), 1.0);

    QFont font = TextFont::fontForName(TextFont::kDefaultName);
    font.setPixelSize(44);
    const double h = QFontMetricsF(font).height();
    const QRect ink = inkBox(img);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 100);
    // The left edge may sit up to 10 pixels right of the tap to allow for the first glyph's side
    // bearing.
    EXPECT_LT(ink.left(), 110);
    EXPECT_LE(ink.bottom(), 200);
    EXPECT_GE(ink.top(), int(200 - h));
    EXPECT_GT(ink.height(), 20); // capitals of a 44-point font
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            if (alphaAt(img, x, y) > 0) {
                const QColor c = pixelAt(img, x, y);
                // Antialiased edges keep the hue, so any pixel with coverage must read as red
                // within a few units.
                ASSERT_TRUE(c.red() >= 250 && c.green() <= 3 && c.blue() <= 3) << x << "," << y;
            }
}

TEST_F(TextTool, CancelLeavesTheLayerAsItWasAndDoesNotComplete) {
    Image before = Image::blank(QSizeF(400, 300), 1.0);
    // A semi-transparent blue fill gives the cancel test something to compare against, so any
    // redraw would show.
    before.qimage().fill(QColor(0, 0, 255, 100));
    layer->setImage(before);
    WBTextTool tool([&] { ++completions; });
    tapAt(tool, layer, {50, 100});
    // nullopt cancels the prompt.
    ASSERT_TRUE(dialogs->answerPrompt(std::nullopt));
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(imagesMatch(layer->image(), before));
    // Cancelling must also end the stroke the tap began.
    EXPECT_FALSE(tool.isInStroke());
}

TEST_F(TextTool, TextAlphaComesFromTheColourAndNotFromTheTransparencySetting) {
    // Half alpha should show up as 0.5 × 255 = 127.5, about 128. A transparency of 80 would push
    // it lower if the tool used it.
    settings.primaryColor = Color{1, 0, 0, 0.5};
    settings.transparency = 80;
    WBTextTool tool([&] { ++completions; });
    tapAt(tool, layer, {20, 100});
    // Capital I's have solid stems, so some pixel gets full coverage and shows the colour's alpha
    // as the maximum.
    ASSERT_TRUE(dialogs->answerPrompt(QString("IIII")));
    const QRect ink = inkBox(layer->image());
    int maxAlpha = 0;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            maxAlpha = std::max(maxAlpha, alphaAt(layer->image(), x, y));
    EXPECT_NEAR(maxAlpha, 128, 1);
}

TEST_F(TextTool, EmptyAnswerRedrawsTheLayerAndCompletes) {
    WBTextTool tool([&] { ++completions; });
    tapAt(tool, layer, {20, 100});
    // An empty answer still completes and gives the layer an image, but one with no ink.
    ASSERT_TRUE(dialogs->answerPrompt(QString()));
    EXPECT_EQ(completions, 1);
    ASSERT_FALSE(layer->image().isNull());
    EXPECT_TRUE(inkBox(layer->image()).isEmpty());
}

TEST_F(TextTool, LongTextIsCutAtTheLayerEdgeRatherThanWrappedWithinIt) {
    WBTextTool tool([&] { ++completions; });
    // Only 70 pixels remain right of x = 330, narrower than this phrase at 44 pixels.
    tapAt(tool, layer, {330, 100});
    ASSERT_TRUE(dialogs->answerPrompt(QString("wide words here")));
    const QRect ink = inkBox(layer->image());
    // Column 399 is the layer's last, so the ink runs to the edge; with wrapping, a second line
    // would fall below y = 100.
    EXPECT_EQ(ink.right(), 399);  // runs into the right edge
    EXPECT_LE(ink.bottom(), 100); // and stays on its one line
}

TEST_F(TextTool, LateAnswerAfterTheLayerOrTheToolIsGoneDrawsNothingAndDoesNotCrash) {
    {
        auto tool = std::make_unique<WBTextTool>([&] { ++completions; });
        tapAt(*tool, layer, {20, 100});
        // The prompt outlives the layer. Answering returns true, yet no completion may fire.
        layer.reset(); // the layer is deleted while the prompt is open
        ASSERT_TRUE(dialogs->answerPrompt(QString("late")));
        EXPECT_EQ(completions, 0);
    }
    layer = std::make_shared<ImageView>(QRectF(0, 0, 400, 300));
    auto tool = std::make_unique<WBTextTool>([&] { ++completions; });
    tapAt(*tool, layer, {20, 100});
    // This time the tool goes first, and the answer must leave the still-live layer without an
    // image.
    tool.reset(); // the canvas tore its tools down
    ASSERT_TRUE(dialogs->answerPrompt(QString("late")));
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(layer->image().isNull());
}

TEST_F(TextTool, AnswerGoesToTheLayerOfItsOwnTouchEvenIfAnotherStrokeBeganMeanwhile) {
    auto other = std::make_shared<ImageView>(QRectF(0, 0, 400, 300));
    WBTextTool tool([&] { ++completions; });
    tapAt(tool, layer, {20, 100});
    // A second touch begins on another layer while the first prompt is still open.
    tool.touchBeganInImageViewWithSettings(Touch({5, 5}, {5, 5}), other, &settings);
    ASSERT_TRUE(dialogs->answerPrompt(QString("M")));
    // The text goes to the layer of the tap that raised the prompt; the other layer gets no image.
    EXPECT_FALSE(inkBox(layer->image()).isEmpty());
    EXPECT_TRUE(other->image().isNull());
}

TEST_F(TextTool, FontComesFromTheProcessWideName) {
    TextFont::setCurrentName("DejaVu Serif");
    WBTextTool tool([&] { ++completions; });
    tapAt(tool, layer, {20, 100});
    ASSERT_TRUE(dialogs->answerPrompt(QString("x")));
    EXPECT_EQ(tool.styleString2, "DejaVu Serif");
    // Resetting here keeps the serif name out of later tests, and confirms that an empty name
    // reads back as the default.
    TextFont::setCurrentName({});
    EXPECT_EQ(TextFont::currentName(), TextFont::kDefaultName);
}

namespace {
// Runs the scale tests once per parameter, setting the screen scale after the base SetUp.
class TextToolScales : public TextTool, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override {
        TextTool::SetUp();
        Screen::setMainScale(GetParam()); // the fixture's TestEnv puts 1 back
    }
};
} // namespace

// The layer keeps its resolution: every pixel outside the text's box is the
// one it was (a one-pixel checkerboard shows any resampling), and the text
// itself is drawn at the screen's scale, as tall in pixels as the scale says.
TEST_P(TextToolScales, TextLandsOnTheLayersOwnPixels) {
    const double s = GetParam();
    // At scale s the image is 400s × 300s pixels; a one-pixel checkerboard of opaque blue and
    // clear lets any resampling show as a changed pixel.
    Image before = Image::blank(QSizeF(400, 300), s);
    QImage& q = before.qimage();
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x)
            q.setPixel(x, y, (x + y) % 2 ? qRgba(0, 0, 255, 255) : qRgba(0, 0, 0, 0));
    layer->setImage(before);
    WBTextTool tool([&] { ++completions; });
    tapAt(tool, layer, {20, 100});
    ASSERT_TRUE(dialogs->answerPrompt(QString("A")));
    const Image& after = layer->image();
    ASSERT_EQ(after.pixelSize(), before.pixelSize());
    EXPECT_DOUBLE_EQ(after.scale(), s);

    QFont font = TextFont::fontForName(TextFont::kDefaultName);
    font.setPixelSize(44);
    const double h = QFontMetricsF(font).height();
    // The only region allowed to change: from x = 20s to the right edge, and from the floor of
    // (100 − h)·s down ceil(h·s) + 1 rows. For example, at s = 2 it starts at x = 40.
    const QRect textBox(int(20 * s), int(std::floor((100 - h) * s)), q.width(), int(std::ceil(h * s)) + 1);
    int changed = 0, redInk = 0;
    QRect red;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x) {
            const QRgb was = q.pixel(x, y), now = after.qimage().pixel(x, y);
            // Unchanged pixels are skipped; any changed pixel must lie inside textBox.
            if (was == now)
                continue;
            ++changed;
            ASSERT_TRUE(textBox.contains(x, y)) << x << "," << y << " changed outside the text";
            // The checkerboard has no red, so any red in a changed pixel is text ink.
            if (qRed(now) > 0) {
                ++redInk;
                red |= QRect(x, y, 1, 1);
            }
        }
    EXPECT_GT(changed, 0);
    EXPECT_GT(redInk, 0);
    // Ink taller than 20s pixels shows the glyph was drawn at the screen's scale rather than
    // upscaled from scale 1.
    EXPECT_GT(red.height(), int(20 * s)); // a capital of a 44-point font, in pixels
    EXPECT_LE(red.bottom(), int(100 * s));
    // The checkerboard still sits on its pixels in a corner far from the text.
    EXPECT_TRUE(after.qimage().copy(300 * int(s), 200 * int(s), 50, 50) == q.copy(300 * int(s), 200 * int(s), 50, 50));
}

TEST_P(TextToolScales, ALayerWithoutAnImageComesOutAtTheScreensScale) {
    const double s = GetParam();
    WBTextTool tool([&] { ++completions; });
    tapAt(tool, layer, {20, 100});
    ASSERT_TRUE(dialogs->answerPrompt(QString("A")));
    // With no image, the layer's 400×300 rect becomes 400s × 300s pixels at scale s.
    EXPECT_EQ(layer->image().pixelSize(), QSize(int(400 * s), int(300 * s)));
    EXPECT_DOUBLE_EQ(layer->image().scale(), s);
    EXPECT_GT(inkBox(layer->image()).height(), int(20 * s));
}

// Scale 1 and scale 2.
INSTANTIATE_TEST_SUITE_P(Scales, TextToolScales, ::testing::Values(1.0, 2.0));
