// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/memory_budget.h"

// A machine with exactly this much memory.
class FixedMemory final : public PhysicalMemory {
public:
    explicit FixedMemory(quint64 bytes) : bytes_(bytes) {}
    static FixedMemory Megabytes(quint64 mb) { return FixedMemory(mb * 1024 * 1024); }
    quint64 TotalBytes() const override { return bytes_; }

private:
    quint64 bytes_;
};
