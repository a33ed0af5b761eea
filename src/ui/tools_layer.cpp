// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tools_layer.h"

#include "assets/asset_names.h"
#include "ui/load_picture.h"
#include "ui/picture_rectangle.h"
#include "ui/scene_layer.h"

#include <QCursor>

namespace {

constexpr ToolsIconSpec specs[] = {
    {IconId::tools, "ToolsIconRectangle", asset_name::tools_icon_closed, true},
    {IconId::sound_mute, "SoundMuteIconRectangle", asset_name::sound_on, false},
};

}  // namespace

std::span<const ToolsIconSpec> ToolsIconSpecs()
{
    return specs;
}

ToolsLayer::ToolsLayer(SceneLayer& layer) : layer_(layer)
{
    for (const ToolsIconSpec& spec : specs) {
        auto* icon = new PictureRectangle(QString::fromLatin1(spec.design_name), &layer);
        icon->setVisible(false);
        icon->setCursor(Qt::PointingHandCursor);
        members_.push_back({&spec, icon});
    }
}

PictureRectangle* ToolsLayer::Icon(IconId id) const
{
    for (const Member& member : members_)
        if (member.spec->id == id)
            return member.control;
    return nullptr;
}

void ToolsLayer::Reset()
{
    for (const Member& member : members_)
        member.control->SetHitTest(member.spec->input_at_start);
}

void ToolsLayer::LoadStartPictures(PictureSource& pictures)
{
    for (const Member& member : members_)
        LoadPicture(pictures, member.control, member.spec->start_picture);
}

void ToolsLayer::PlaceControls(const DollFrame& frame)
{
    for (const Member& member : members_) {
        // The mute icon waits for the settings screen, which places it.
        if (member.spec->id == IconId::sound_mute)
            continue;
        const std::optional<QRectF> at = PlaceRoundIcon(member.spec->id, member.control->bitmap().size(), frame);
        if (!at)
            continue;
        member.control->SetSize(at->width(), at->height());
        member.control->SetPosition(at->x(), at->y());
    }
}

void ToolsLayer::EnableAllToolsHitTest(PictureRectangle* except, bool on)
{
    for (const Member& member : members_)
        member.control->SetHitTest(member.control == except || on);
}

void ToolsLayer::PageTurnStarted()
{
    ToolsIconRectangle()->setVisible(false);
}

void ToolsLayer::PageTurnFinished()
{
    ToolsIconRectangle()->setVisible(true);
}

void ToolsLayer::HintEnded()
{
    ToolsIconRectangle()->SetHitTest(true);
}
