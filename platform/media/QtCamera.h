#pragma once
#include "platform/Camera.h"

// The machine's cameras through Qt Multimedia.
class QtCameraDevices : public CameraDevices {
public:
    bool available() const override;
    std::unique_ptr<CameraSource> openDefault() override;
};
