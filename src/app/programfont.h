#pragma once

namespace shopdesk {
// The program's font: Noto Sans CJK SC when installed, else WenQuanYi Micro Hei.
void applyProgramFont();
} // namespace shopdesk
