// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Where the machine's physical memory size comes from.
class PhysicalMemory {
public:
    virtual ~PhysicalMemory() = default;
    virtual quint64 TotalBytes() const = 0;
};

// The real machine, through sysconf.
class SystemPhysicalMemory final : public PhysicalMemory {
public:
    quint64 TotalBytes() const override;
};

struct MemoryWarning {
    QString text;
    int display_ticks;
};

struct MemoryBudget {
    qint64 total_physical_memory_mb = 0;
};

// Bytes to MB, as the game counts them (two unsigned divisions by 1024).
qint64 GetMemoryTotalPhys(const PhysicalMemory& memory);
// The warning for a machine with this much memory, if any.
std::optional<MemoryWarning> MemoryCheck(qint64 total_physical_memory_mb);
