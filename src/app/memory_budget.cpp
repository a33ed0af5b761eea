// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/memory_budget.h"

#include <unistd.h>

// Measures the machine's RAM, turns it into whole megabytes and picks a warning for small amounts.
// MemoryCheck works from the number alone and reads nothing from the machine.
quint64 SystemPhysicalMemory::TotalBytes() const
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGE_SIZE);
    // sysconf reports failure as -1, which the unsigned casts below would turn into a huge size.
    if (pages <= 0 || page_size <= 0)
        return 0;
    return quint64(pages) * quint64(page_size);
}

qint64 GetMemoryTotalPhys(const PhysicalMemory& memory)
{
    // Each division rounds down, so one byte short of 512 Mb counts as 511.
    return qint64(memory.TotalBytes() / 1024 / 1024);
}

std::optional<MemoryWarning> MemoryCheck(qint64 mb)
{
    const QString head = QStringLiteral("Warning: your device has only %1 Mb of RAM memory.\r\n").arg(mb);
    if (mb < 250)
        return MemoryWarning{head + QStringLiteral("'Curlywink' game requires at least 384 Mb of RAM memory.\r\n"
                                                   "Your device has insufficient amount of RAM to run 'Curlywink' game."),
                             200};
    // Only 250 to 499 get this text; 500 gets no warning.
    if (mb < 500)
        return MemoryWarning{head + QStringLiteral("'Curlywink' game requires at least 512 Mb of RAM memory.\r\n"
                                                   "Your device has insufficient amount of RAM to support full number "
                                                   "of graphic game effects."),
                             100};
    return std::nullopt;
}
