#pragma once
#include <QtCore/QString>
#include <QtCore/QUrl>

// The feedback mail, handed to the desktop's mail program as a mailto:
// address. Subject and body are percent-encoded as whole values, so no text
// can end the address, add a recipient or add a header.
namespace FeedbackMail {
inline constexpr const char* kSubject = "Feedback for Posterly";
inline constexpr const char* kBody = "Hi! My feedback: ";

// Empty when the recipient is not a plain single address.
QUrl mailtoUrl(const QString& recipient, const QString& subject, const QString& body);
// The mail to the feedback address (a build setting).
QUrl feedbackUrl();
} // namespace FeedbackMail
