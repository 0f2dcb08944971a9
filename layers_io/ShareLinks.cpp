#include "layers_io/ShareLinks.h"

namespace ShareLinks {

QUrl tweetUrl(const QString& text) {
    // Encode every reserved character ourselves: QUrlQuery would leave "&",
    // "=" and "#" in the text ambiguous.
    const QByteArray encoded = QUrl::toPercentEncoding(text);
    return QUrl(QString::fromLatin1(kTweetPage) + "?text=" + QString::fromLatin1(encoded), QUrl::StrictMode);
}

} // namespace ShareLinks
