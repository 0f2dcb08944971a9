#pragma once
#include "platform/Image.h"

#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>

// The editor's look and its resource lookup. One shared instance.
class PXImageEditorTheme {
public:
    static PXImageEditorTheme& theme();
    PXImageEditorTheme(const PXImageEditorTheme&) = delete;
    PXImageEditorTheme& operator=(const PXImageEditorTheme&) = delete;

    QString bundleName = QStringLiteral("PXImageEditor");
    QColor backgroundColor = Qt::white;
    QColor toolbarColor = QColor::fromRgbF(1, 1, 1, 0.8f);
    QString toolIconColor = QStringLiteral("white"); // a folder of the bundle
    QColor toolbarTextColor = Qt::white;
    QColor toolbarSelectedButtonColor = QColor::fromRgbF(1, 1, 1, 0.2f);
    QFont toolbarTextFont() const;

    // The resource bundle's folder ("<bundleName>.bundle" among the
    // application's resources), or empty when it is missing.
    static QString bundle();
    // "<bundle>/<type>/<toolIconColor>/<name>"; no image when missing.
    static Image imageNamedImage(const QString& type, const QString& name);
    static QString imagePathNamed(const QString& type, const QString& name);
    // The application's table first; when it has no other text for the key,
    // the bundle's table with the given default.
    static QString localizedStringWithDefault(const QString& key, const QString& defaultValue);
    // The bundle's table only.
    static QString bundleLocalizedStringWithDefault(const QString& key, const QString& defaultValue);
    // Rereads the bundle's string table (after the resources folder moved).
    static void reloadStrings();

private:
    PXImageEditorTheme() = default;
};
