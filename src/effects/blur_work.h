// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "effects/image_effects.h"

#include <QImage>

// The blur transition's heavy work, on OpenCV: the blur module's
// (blur/blur_module.h), which the game opens only after its first frame, so
// the start does not load OpenCV with BLAS and LAPACK. The effects ask for it
// at each use (BlurPremultiplied, PrepareBlurTransition,
// BlurTransitionEffect); without it a transition cuts at its middle.
class BlurWork {
public:
    virtual ~BlurWork() = default;
    virtual QImage Blurred(const QImage& source, double spread) = 0;
    virtual BlurTransitionPictures Prepared(const QImage& from, const QImage& to) = 0;
    virtual QImage Step(const BlurTransitionPictures& pictures, double progress) = 0;
};

// Where the effects find the work: asked on the thread that draws, it may
// wait for a module still opening; null when there is none.
class BlurWorkSource {
public:
    virtual ~BlurWorkSource() = default;
    virtual BlurWork* Work() = 0;
};

// The source from now on (null: none); set before anything is drawn.
void SetBlurWorkSource(BlurWorkSource* source);
