/*
 * Holds the launch-time logic over the user-defaults store: first-launch defaults, per-launch
 * resets, the more-apps and rating counters, and the mapping from screen idiom and size to a
 * screen set. applicationDidFinishLaunchingWithOptions and applicationWillEnterForeground each
 * read the more-apps counter, compare it with their own target and either show the alert or raise
 * the counter. The alert's answer comes back through alertViewClickedButtonAtIndex, which stops
 * the prompt or starts the count over. Changes are written out with synchronize.
 */
#include "app/shell/WBAppDelegate.h"

#include "app/shell/BuildSettings.h"
#include "layers_io/DesktopServices.h"
#include "platform/Dialogs.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

namespace {
const QString kHasLaunchedOnce = "HasLaunchedOnce";
const QString kAutoSaveBool = "autoSaveBool";
const QString kOpenSimpleScreen = "openSimpleScreen";
const QString kOpenTxtScreen = "openTxtScreen";
const QString kRateValueCounter = "rateValueCounter";
const QString kMoreAppsValue = "moreAppsValue";
const QString kShowMoreApps = "ShowMoreApps";

const QString kMoreAppsTitle = "Do you like this App, interested in more?";
const QString kMoreAppsMessage = "Check out some of our cool apps and return to create beautiful Posterly.";
const QString kNoThanks = "No Thanks";
const QString kCheckItOut = "Check it Out";
const QString kRemindMeLater = "Remind me later";
const QString kNewestLog = "newest";

// Targets for kMoreAppsValue: the alert is due at launch when the stored count is 5 and on return
// to the foreground when it is 4; a count that matches is not raised.
constexpr qint64 kMoreAppsAtLaunch = 5;
constexpr qint64 kMoreAppsAtForeground = 4;
constexpr double kNarrowPhoneMaxWidth = 370;
constexpr double kLargeTabletSide = 1366;

UserDefaults& store() {
    return UserDefaults::standard();
}
} // namespace

WBAppDelegate::ScreenSet WBAppDelegate::screenSetFor(std::optional<Screen::Idiom> idiom, QSizeF bounds) {
    // A Pad with bounds 1024 x 1366 gives iPadPRO, a Pad of 768 x 1024 gives Configured, and any
    // other non-phone idiom gives Configured.
    if (idiom && *idiom != Screen::Idiom::Phone) {
        const bool largeSide = bounds.height() == kLargeTabletSide || bounds.width() == kLargeTabletSide;
        return *idiom == Screen::Idiom::Pad && largeSide ? ScreenSet::iPadPRO : ScreenSet::Configured;
    }
    // A phone, or no known idiom, is chosen by width alone: 414 and 375 are above 370 and give
    // iPhone6Plus, 320 gives iPhone45.
    return bounds.width() > kNarrowPhoneMaxWidth ? ScreenSet::iPhone6Plus : ScreenSet::iPhone45;
}

QString WBAppDelegate::storyboardName(ScreenSet set) {
    switch (set) {
    case ScreenSet::iPhone45:
        return "WBVelmora_iPhone45";
    case ScreenSet::iPhone6Plus:
        return "WBVelmora_iPhone6+";
    case ScreenSet::iPadPRO:
        return "WBVelmora_iPadPRO";
    case ScreenSet::Configured:
        break;
    }
    return QString();
}

double WBAppDelegate::leadingVersionValue(const QString& version) {
    // Like reading a float from the front of the string: "10.3.1" is 10.3, "abc" is 0.
    static const QRegularExpression leading(R"(^\s*([0-9]+(\.[0-9]+)?))");
    // The default systemVersion "17.0" gives 17, so systemBelow10_3 is false unless a test sets an
    // older version.
    const auto m = leading.match(version);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

bool WBAppDelegate::applicationDidFinishLaunchingWithOptions() {
    // The autosave default is set only on the first launch, so a later change to it survives
    // relaunches.
    if (!store().boolForKey(kHasLaunchedOnce)) {
        store().setBool(kHasLaunchedOnce, true);
        store().setBool(kAutoSaveBool, true);
    }
    // These screen flags are cleared on every launch.
    store().setBool(kOpenSimpleScreen, false);
    store().setBool(kOpenTxtScreen, false);
    store().synchronize();

    // Toolbar backgrounds ("tab.png") are part of each screen's own look here.
    const ScreenSet set = screenSetFor(idiom, screenBounds);
    chosenScreenSet = set;
    if (installScreenSet)
        installScreenSet(set);

    // Older systems record the rating component's settings and count the launch there; newer ones
    // raise kRateValueCounter instead.
    if (systemBelow10_3()) {
        RatingPromptSettings settings;
        settings.applicationIdentifier = QString::fromUtf8(BuildSettings::kStoreIdentifier);
        ratingPrompt = settings;
        ++ratingPromptLaunches;
    } else {
        store().setInteger(kRateValueCounter, store().integerForKey(kRateValueCounter) + 1);
    }

    const qint64 moreApps = store().integerForKey(kMoreAppsValue);
    if (moreApps == kMoreAppsAtLaunch) {
        if (!store().boolForKey(kShowMoreApps))
            showAppsPopout();
    } else {
        store().setInteger(kMoreAppsValue, moreApps + 1);
    }
    store().synchronize();
    return true;
}

void WBAppDelegate::applicationWillEnterForeground() {
    const qint64 moreApps = store().integerForKey(kMoreAppsValue);
    if (moreApps == kMoreAppsAtForeground) {
        if (!store().boolForKey(kShowMoreApps))
            showAppsPopout();
    } else {
        store().setInteger(kMoreAppsValue, moreApps + 1);
        store().synchronize();
    }
    // On older systems the foreground is counted as a rating event and the log line and
    // kRateValueCounter are skipped.
    if (systemBelow10_3()) {
        ++ratingPromptForegroundEvents;
        return;
    }
    Log::write(kNewestLog);
    store().setInteger(kRateValueCounter, store().integerForKey(kRateValueCounter) + 1);
    store().synchronize();
}

void WBAppDelegate::showAppsPopout() {
    Dialogs::shared().alert(kMoreAppsTitle, kMoreAppsMessage, {kNoThanks, kCheckItOut, kRemindMeLater},
                            [this](const QString& button) {
                                const QStringList order{kNoThanks, kCheckItOut, kRemindMeLater};
                                // A button text not in the list gives -1, which the switch ignores
                                // without writing anything.
                                alertViewClickedButtonAtIndex(int(order.indexOf(button)));
                            });
}

void WBAppDelegate::alertViewClickedButtonAtIndex(int index) {
    switch (index) {
    case 0:
        // Setting kShowMoreApps stops both launch and foreground prompts for good.
        store().setBool(kShowMoreApps, true);
        break;
    case 1:
        moreApps();
        store().setBool(kShowMoreApps, true);
        break;
    case 2:
        // Setting the counter to 0 starts the count toward both targets over, so the prompt comes
        // back later.
        store().setInteger(kMoreAppsValue, 0);
        break;
    default:
        return;
    }
    store().synchronize();
}

void WBAppDelegate::moreApps() {
    DesktopServices::shared().openUrl(QUrl(QString::fromUtf8(BuildSettings::kDeveloperPageUrl)));
}
