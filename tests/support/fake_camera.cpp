// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_camera.h"

#include <algorithm>

QString DescribeSetting(const CameraCaptureSetting& setting)
{
    return QStringLiteral("%1x%2@%3-%4")
        .arg(setting.width)
        .arg(setting.height)
        .arg(setting.min_frame_rate)
        .arg(setting.max_frame_rate);
}

void FakeCamera::Offer(const std::vector<CameraCaptureSetting>& settings)
{
    Offer(CameraFacing::front, settings);
    Offer(CameraFacing::back, settings);
}

void FakeCamera::Offer(CameraFacing facing, const std::vector<CameraCaptureSetting>& settings)
{
    offered_[facing] = settings;
    if (facing == facing_)
        current_ = settings.empty() ? CameraCaptureSetting{} : settings.front();
}

bool FakeCamera::Available() const
{
    return !CaptureSettings().empty();
}

std::vector<CameraCaptureSetting> FakeCamera::CaptureSettings() const
{
    const auto it = offered_.find(facing_);
    return it == offered_.end() ? std::vector<CameraCaptureSetting>{} : it->second;
}

void FakeCamera::SetCurrentSetting(const CameraCaptureSetting& setting)
{
    // A real camera re-links its pipeline for a setting that comes while it runs: said apart.
    calls << QStringLiteral("setting %1%2")
                 .arg(DescribeSetting(setting), active_ ? QStringLiteral(" while running") : QString());
    // Like a real device, a setting it does not offer is not taken.
    const std::vector<CameraCaptureSetting> offered = CaptureSettings();
    if (std::find(offered.begin(), offered.end(), setting) != offered.end())
        current_ = setting;
}

void FakeCamera::Start()
{
    calls << QStringLiteral("start");
    // Pictures due while stopped are missed, but one due at this very moment can still be
    // delivered.
    if (film_clock_ && !active_)
        film_next_ = std::max(film_next_, DueCount(film_clock_->NowMs(), true));
    active_ = Available() && !refuse_start;
}

void FakeCamera::Stop()
{
    calls << QStringLiteral("stop");
    if (film_clock_ && active_)
        film_next_ = std::max(film_next_, DueCount(film_clock_->NowMs(), false));
    active_ = false;
}

void FakeCamera::PlayFrames(const Clock& clock, std::vector<QImage> pictures, int interval_ms)
{
    // The clock is kept by address, so it must outlive the film.
    film_clock_ = &clock;
    film_ = std::move(pictures);
    film_start_ms_ = clock.NowMs();
    film_interval_ms_ = std::max(0, interval_ms);
    film_next_ = 0;
}

std::size_t FakeCamera::DueCount(qint64 now_ms, bool strictly) const
{
    const qint64 since = now_ms - film_start_ms_;
    if (since < 0 || (strictly && since == 0))
        return 0;
    // With no interval every picture is due at once; this also keeps the division below from
    // dividing by zero.
    if (film_interval_ms_ == 0)
        return film_.size();
    // Picture 0 is due at the start: at 200 ms with a 100 ms interval, 3 are due, or 2 when
    // strictly before now.
    const qint64 due = (strictly ? (since - 1) : since) / film_interval_ms_ + 1;
    return std::size_t(std::min<qint64>(due, qint64(film_.size())));
}

bool FakeCamera::DeliverDueFrames()
{
    if (!film_clock_)
        return false;
    const std::size_t due = DueCount(film_clock_->NowMs(), false);
    if (!active_) {
        film_next_ = std::max(film_next_, due);
        return false;
    }
    if (due <= film_next_)
        return false;
    // Late calls skip ahead: with 1 used and 4 due, only film_[3] is sent. Counted before the
    // signal, so a slot calling back in does not get it twice.
    film_next_ = due;
    emit FrameArrived(film_[due - 1]);
    return true;
}

void FakeCamera::SetFacing(CameraFacing facing)
{
    calls << (facing == CameraFacing::front ? QStringLiteral("facing front") : QStringLiteral("facing back"));
    facing_ = facing;
    const std::vector<CameraCaptureSetting> offered = CaptureSettings();
    current_ = offered.empty() ? CameraCaptureSetting{} : offered.front();
    // Turning to a facing that offers nothing ends the run without a "stop" in the log; turning
    // back does not restart it.
    if (offered.empty())
        active_ = false;
}
