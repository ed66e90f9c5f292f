// fof2db — GPL-3.0-or-later
#pragma once

// During long commands the window and its charts are drawn again at most this
// often: drawing at every step would cost more than the steps themselves.
inline constexpr int kRepaintIntervalMs = 40;
