#pragma once
#include "maps/Geocoder.h"
#include "maps/ui/WBMapAnnotation.h"
#include "platform/Image.h"

#include <QtWidgets/QWidget>
#include <memory>

class MapView;
class QLineEdit;
class QButtonGroup;
class QLabel;
class QListWidget;
class QPushButton;
class Geocoder;
class WBMapViewController;

class WBMapViewControllerDelegate {
public:
    virtual ~WBMapViewControllerDelegate() = default;
    // Sent while the map is still shown, before the screen closes.
    virtual void viewControllerWasDismissed(WBMapViewController* map, bool confirmed) = 0;
};

// The map screen of the import menu: search for a place, see it pinned, pick the
// map's style, and confirm; the canvas then traces where the snapshot goes.
class WBMapViewController : public QWidget {
    Q_OBJECT
public:
    explicit WBMapViewController(QWidget* parent = nullptr);
    ~WBMapViewController() override;

    WBMapViewControllerDelegate* delegate = nullptr;
    // Closes the screen (the presenter sets it); the default hides it.
    std::function<void()> onDismiss;

    void searchBarSearchButtonClicked();
    void showCoordinateOnMapViewWithAddress(double latitude, double longitude, const QString& address);
    // Pins the place under its own name and country, fitting an area's whole extent.
    void showPlace(const GeocodeResult& place);
    void showErrorHUD(const QString& text);
    void dismissKeyboard();
    void mapStyleSegmentChanged(int index);
    void cancelTapped();
    // Waits, with the busy notice, for a move to end and for the snapshot's tiles before it
    // reports: the canvas takes the snapshot in its report.
    void doneTapped();
    // The map as shown, drawn afresh at the screen's scale (the layers' pixels per point).
    Image imageOfMap() const;
    bool isFinishing() const { return finishing_; }

    MapView* mapView() const { return mapView_; }
    QLineEdit* searchBar() const { return searchBar_; }
    QWidget* errorHUD() const { return hud_; }
    bool isSearching() const { return searching_; }
    // Suggestions while typing, or the places to choose from when a search matched several.
    QListWidget* choices() const { return choices_; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutViews();
    void finishSearch(const std::vector<GeocodeResult>& found);
    void showChoices(const std::vector<GeocodeResult>& places);
    void hideChoices();
    void pick(int row);
    void textEdited(const QString& text);
    bool mapReadyForSnapshot();
    void finishDone();

    QWidget* navBar_;
    QLineEdit* searchBar_;
    MapView* mapView_;
    QWidget* bottomToolbar_;
    QButtonGroup* styles_;
    QPushButton* cancel_;
    QPushButton* done_;
    QLabel* loading_;
    QWidget* hud_ = nullptr;
    QListWidget* choices_;
    std::vector<GeocodeResult> shownChoices_;
    std::shared_ptr<const Geocoder> geocoder_;
    std::shared_ptr<bool> alive_;
    bool searching_ = false;
    bool ended_ = false;
    bool finishing_ = false; // "Done" waits for the map
};
