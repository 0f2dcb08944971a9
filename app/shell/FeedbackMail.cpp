#include "app/shell/FeedbackMail.h"

#include "app/shell/BuildSettings.h"

#include <QtCore/QRegularExpression>

namespace FeedbackMail {
namespace {
// Every byte outside the unreserved set is encoded: "&", "=", "?", "%", "#",
// "+", spaces, line breaks and all non-ASCII (as UTF-8).
QString encodeValue(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}
} // namespace

QUrl mailtoUrl(const QString& recipient, const QString& subject, const QString& body) {
    // One address, nothing that could start a query or a second recipient.
    static const QRegularExpression address(R"(^[A-Za-z0-9._+\-]+@[A-Za-z0-9.\-]+$)");
    if (!address.match(recipient).hasMatch())
        return QUrl();
    const QString text =
        QString("mailto:%1?subject=%2&body=%3").arg(recipient, encodeValue(subject), encodeValue(body));
    return QUrl::fromEncoded(text.toLatin1(), QUrl::StrictMode);
}

QUrl feedbackUrl() {
    return mailtoUrl(QString::fromUtf8(BuildSettings::kFeedbackAddress), kSubject, kBody);
}
} // namespace FeedbackMail
