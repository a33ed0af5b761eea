// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/camera_slot.h"

#include "state/game_state.h"

// Stands in for the camera part until its module is open, then passes calls on to it. Place stores
// what the part needs and subscribes the slot, LookForCamera starts the opening, and MakePart,
// reached from the loader's call or from GameStarted, builds the part once. Without a part,
// requests do nothing and questions answer false.
CameraSlot::CameraSlot(CameraLoader& loader, CameraDevice* camera, FaceFinder* faces)
    : loader_(loader), given_camera_(camera), given_faces_(faces)
{}

CameraSlot::~CameraSlot()
{
    // The loader forgets the slot first, so no opening is announced to one half taken apart.
    loader_.Forget(this);
    part_.reset();
    if (parts_)
        parts_->state.events.Unsubscribe(this);
}

void CameraSlot::Place(const CameraPart::Parts& parts)
{
    parts_.emplace(parts);
    parts.state.events.Subscribe(this);
}

void CameraSlot::LookForCamera()
{
    if (part_)
        part_->CameraReady();
    else
        loader_.BeginOpening(this);
}

void CameraSlot::CameraModuleOpened()
{
    MakePart();
    if (part_)
        part_->CameraReady();
}

void CameraSlot::MakePart()
{
    if (tried_ || !parts_)
        return;
    // Set before the module is asked for, so a missing module is tried once. A call before Place
    // returns above and leaves the attempt unused.
    tried_ = true;
    CameraModule* const module = loader_.Module();
    if (!module)
        return;
    // A camera handed to the window wins over the module's; no_camera_ comes last, so the part
    // always gets one.
    camera_ = given_camera_ ? given_camera_ : loader_.MachineCamera();
    if (!camera_)
        camera_ = &no_camera_;
    FaceFinder* faces = given_faces_ ? given_faces_ : loader_.Faces();
    part_ = module->MakePart(*parts_, *camera_, faces ? *faces : no_faces_);
    // Camera mode subscribed itself as it was made: it takes the place kept for it.
    parts_->state.events.TakePlace(this, &part_->Events());
    if (settings_listener_)
        part_->Settings().SetListener(settings_listener_);
}

void CameraSlot::GameStarted()
{
    // Heard only while the place is still kept: camera mode is made now, and told.
    MakePart();
    if (part_)
        part_->Events().GameStarted();
}

void CameraSlot::SceneLaidOut(const SceneLayout& layout)
{
    if (part_)
        part_->SceneLaidOut(layout);
}

void CameraSlot::SetListener(CameraSettingsListener* listener)
{
    // Kept even without a part: MakePart hands it over later.
    settings_listener_ = listener;
    if (part_)
        part_->Settings().SetListener(listener);
}

void CameraSlot::SetCameraRunning(bool running)
{
    if (part_)
        part_->Settings().SetCameraRunning(running);
}

void CameraSlot::TakeSnapshot()
{
    if (part_)
        part_->Settings().TakeSnapshot();
}

void CameraSlot::ApplyResolution(int index)
{
    if (part_)
        part_->Settings().ApplyResolution(index);
}

void CameraSlot::RestoreSnapshot()
{
    if (part_)
        part_->Settings().RestoreSnapshot();
}

bool CameraSlot::FacingChangedSinceSnapshot() const
{
    return part_ && part_->Settings().FacingChangedSinceSnapshot();
}
