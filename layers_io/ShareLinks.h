#pragma once
#include <QtCore/QString>
#include <QtCore/QUrl>

// Web addresses the share menu opens. Text put into an address is
// percent-encoded, so nothing the user typed can change where it leads.
namespace ShareLinks {
inline constexpr const char* kTweetPage = "https://twitter.com/intent/tweet";
QUrl tweetUrl(const QString& text);
} // namespace ShareLinks
