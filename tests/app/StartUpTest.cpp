#include "app/CommandLine.h"
#include "app/shell/FeedbackMail.h"
#include "app/shell/WBAppDelegate.h"
#include "layers_io/DesktopServices.h"
#include "platform/Dialogs.h"
#include "platform/UserDefaults.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QDir>
#include <QtCore/QUrlQuery>
#include <gtest/gtest.h>

namespace {
using Set = WBAppDelegate::ScreenSet;

struct Installed {
    ScriptedDialogs* dialogs;
    ScriptedDesktopServices* desktop;
};

Installed installScripted() {
    auto dialogs = std::make_unique<ScriptedDialogs>();
    auto desktop = std::make_unique<ScriptedDesktopServices>();
    Installed out{dialogs.get(), desktop.get()};
    Dialogs::setShared(std::move(dialogs));
    DesktopServices::setShared(std::move(desktop));
    return out;
}

int promptsShown(const ScriptedDialogs& d) {
    int n = 0;
    for (const auto& s : d.shown())
        n += s.title == "Do you like this App, interested in more?";
    return n;
}
} // namespace

TEST(StartUp, ScreenSetFollowsTheSizeRules) {
    const struct {
        std::optional<Screen::Idiom> idiom;
        QSizeF size;
        Set expected;
    } rows[] = {
        {Screen::Idiom::Phone, {375, 667}, Set::iPhone6Plus},
        {Screen::Idiom::Phone, {370, 640}, Set::iPhone45},
        {Screen::Idiom::Phone, {371, 640}, Set::iPhone6Plus},
        {Screen::Idiom::Phone, {320, 568}, Set::iPhone45},
        {Screen::Idiom::Phone, {414, 736}, Set::iPhone6Plus},
        {std::nullopt, {375, 812}, Set::iPhone6Plus},
        {Screen::Idiom::Pad, {1024, 1366}, Set::iPadPRO},
        {Screen::Idiom::Pad, {1366, 1024}, Set::iPadPRO},
        {Screen::Idiom::Pad, {768, 1024}, Set::Configured},
        {Screen::Idiom::Pad, {1024, 768}, Set::Configured},
    };
    for (const auto& r : rows)
        EXPECT_EQ(WBAppDelegate::screenSetFor(r.idiom, r.size), r.expected)
            << r.size.width() << "x" << r.size.height();
    EXPECT_EQ(WBAppDelegate::storyboardName(Set::iPhone6Plus), "WBVelmora_iPhone6+");
    EXPECT_EQ(WBAppDelegate::storyboardName(Set::iPhone45), "WBVelmora_iPhone45");
    EXPECT_EQ(WBAppDelegate::storyboardName(Set::iPadPRO), "WBVelmora_iPadPRO");
}

TEST(StartUp, FirstLaunchDefaultsAndPerLaunchResets) {
    TestEnv env;
    installScripted();
    UserDefaults& s = UserDefaults::standard();
    s.setBool("openSimpleScreen", true);
    s.setBool("openTxtScreen", true);
    WBAppDelegate app;
    app.idiom = Screen::Idiom::Phone;
    app.screenBounds = {375, 667};
    std::optional<Set> installed;
    app.installScreenSet = [&](Set set) { installed = set; };
    EXPECT_TRUE(app.applicationDidFinishLaunchingWithOptions());
    EXPECT_TRUE(s.boolForKey("HasLaunchedOnce"));
    EXPECT_TRUE(s.boolForKey("autoSaveBool"));
    EXPECT_FALSE(s.boolForKey("openSimpleScreen"));
    EXPECT_FALSE(s.boolForKey("openTxtScreen"));
    EXPECT_EQ(installed, Set::iPhone6Plus);
    // A later launch does not write the first-launch keys again.
    s.setBool("autoSaveBool", false);
    WBAppDelegate second;
    second.applicationDidFinishLaunchingWithOptions();
    EXPECT_FALSE(s.boolForKey("autoSaveBool"));
}

// The counters over a sequence of events: L launch, F return to the foreground,
// N/C/R the answers "No Thanks", "Check it Out", "Remind me later" to a shown prompt.
TEST(StartUp, LaunchAndForegroundCounters) {
    const struct {
        const char* events;
        qint64 moreApps;
        qint64 rate;
        int prompts;
        bool silenced;
    } rows[] = {
        {"L", 1, 1, 0, false},           {"LLL", 3, 3, 0, false},
        {"LLLLF", 4, 5, 1, false},    // the foreground event that finds 4 shows it; value stays
        {"LLLLFL", 5, 6, 1, false},   // a launch moves 4 to 5 without a prompt
        {"LLLLFLL", 5, 7, 2, false},  // a launch at 5 shows it, value stays
        {"LLLLFLLL", 5, 8, 3, false}, // ... at every launch until answered
        {"LLLLFLLF", 6, 8, 2, false}, // a foreground event at 5 moves it past 5: no more prompts
        {"LLLLFLLFLF", 8, 10, 2, false}, {"LLLLFR", 0, 5, 1, false}, // "Remind me later" restarts the count
        {"LLLLFRL", 1, 6, 1, false},                                 // ... the next launch writes 1
        {"LLLLFN", 4, 5, 1, true},                                   // "No Thanks" silences it for good
        {"LLLLFNLL", 5, 7, 1, true}, // at 5 with ShowMoreApps: no prompt, no increment
        {"LLLLFC", 4, 5, 1, true},
    };
    for (const auto& r : rows) {
        TestEnv env;
        const Installed io = installScripted();
        WBAppDelegate app;
        app.systemVersion = "10.3.1";
        for (const char* e = r.events; *e; ++e) {
            switch (*e) {
            case 'L':
                app.applicationDidFinishLaunchingWithOptions();
                break;
            case 'F':
                app.applicationWillEnterForeground();
                break;
            case 'N':
                io.dialogs->answerAlert("No Thanks");
                break;
            case 'C':
                io.dialogs->answerAlert("Check it Out");
                break;
            case 'R':
                io.dialogs->answerAlert("Remind me later");
                break;
            }
        }
        const UserDefaults& s = UserDefaults::standard();
        EXPECT_EQ(s.integerForKey("moreAppsValue"), r.moreApps) << r.events;
        EXPECT_EQ(s.integerForKey("rateValueCounter"), r.rate) << r.events;
        EXPECT_EQ(promptsShown(*io.dialogs), r.prompts) << r.events;
        EXPECT_EQ(s.boolForKey("ShowMoreApps"), r.silenced) << r.events;
        const bool opened = QString(r.events).contains('C');
        EXPECT_EQ(io.desktop->openedUrls.size(), opened ? 1u : 0u) << r.events;
    }
}

TEST(StartUp, OlderSystemsHandTheRatingToTheComponent) {
    TestEnv env;
    installScripted();
    WBAppDelegate app;
    app.systemVersion = "10.2";
    app.applicationDidFinishLaunchingWithOptions();
    app.applicationWillEnterForeground();
    EXPECT_EQ(UserDefaults::standard().integerForKey("rateValueCounter"), 0);
    ASSERT_TRUE(app.ratingPrompt.has_value());
    EXPECT_EQ(app.ratingPrompt->usesUntilPrompt, 3);
    EXPECT_EQ(app.ratingPrompt->significantEventsUntilPrompt, -1);
    EXPECT_EQ(app.ratingPromptLaunches, 1);
    EXPECT_EQ(app.ratingPromptForegroundEvents, 1);
    EXPECT_DOUBLE_EQ(WBAppDelegate::leadingVersionValue("10.3.1"), 10.3);
    EXPECT_DOUBLE_EQ(WBAppDelegate::leadingVersionValue("9"), 9.0);
    EXPECT_DOUBLE_EQ(WBAppDelegate::leadingVersionValue("beta"), 0.0);
}

// Hostile subjects and bodies stay inside their own value: the address is the
// one recipient, and there are exactly the two fields.
TEST(FeedbackMail, SubjectAndBodyCannotChangeTheAddress) {
    const QString hostile[] = {
        "line one\r\nBcc: evil@example.com",
        "a&to=evil@example.com&cc=x@y.z",
        "what?subject=other",
        "100% sure %0A%0D",
        QString::fromUtf8("Grüße — 夏祭り 🎨"),
        "#fragment + plus = equals",
    };
    for (const QString& text : hostile) {
        const QUrl url = FeedbackMail::mailtoUrl("feedback@posterly.app", text, text);
        ASSERT_TRUE(url.isValid()) << text.toStdString();
        EXPECT_EQ(url.scheme(), "mailto");
        EXPECT_EQ(url.path(), "feedback@posterly.app") << text.toStdString();
        EXPECT_FALSE(url.hasFragment());
        const QUrlQuery query(url);
        EXPECT_EQ(query.queryItems().size(), 2) << url.toString().toStdString();
        EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), text);
        EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), text);
        const QByteArray encoded = url.toEncoded();
        for (char c : {'\n', '\r', ' '})
            EXPECT_FALSE(encoded.contains(c)) << encoded.toStdString();
    }
    const QUrl feedback = FeedbackMail::feedbackUrl();
    EXPECT_EQ(QUrlQuery(feedback).queryItemValue("subject", QUrl::FullyDecoded), "Feedback for Posterly");
    EXPECT_EQ(QUrlQuery(feedback).queryItemValue("body", QUrl::FullyDecoded), "Hi! My feedback: ");
    // A recipient that would carry its own query or a second address is refused.
    EXPECT_TRUE(FeedbackMail::mailtoUrl("a@b.c?cc=d@e.f", "s", "b").isEmpty());
    EXPECT_TRUE(FeedbackMail::mailtoUrl("a@b.c,d@e.f", "s", "b").isEmpty());
}

// A file handed over by the desktop (the menu entry's "%f", a file manager) opens as a new
// design; anything else that is no command is a mistake, and a file goes with no other option.
TEST(StartUp, AFileOnTheCommandLineOpensAsANewDesign) {
    const QString fixtures = QString(POSTERLY_TEST_FIXTURES) + "/openraster";
    const QString ora = fixtures + "/layered.ora";
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(fixtures));
    struct Case {
        QStringList args;
        std::optional<int> exitCode;
        QString openFile;
    } cases[] = {
        {{ora}, std::nullopt, ora},
        {{"layered.ora"}, std::nullopt, ora}, // the desktop may hand a path relative to its folder
        {{"missing.png"}, 2, {}},
        {{"frobnicate"}, 2, {}},
        {{ora, ora}, 2, {}},
        {{"--drawing", "abc", ora}, 2, {}},
        {{ora, "--size", "10x10"}, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        std::vector<QByteArray> bytes{"posterly"};
        for (const QString& a : c.args)
            bytes.push_back(a.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& b : bytes)
            argv.push_back(b.data());
        const CommandLine::Parsed parsed = CommandLine::run(int(argv.size()), argv.data());
        EXPECT_EQ(parsed.exitCode, c.exitCode);
        EXPECT_EQ(parsed.openFile, c.openFile);
        EXPECT_TRUE(parsed.drawingID.isEmpty());
    }
    QDir::setCurrent(previous);
}
