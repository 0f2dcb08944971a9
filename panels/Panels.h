#pragma once

// Hooks the panels into the layers below them: the brush tool hands out the
// pattern picker as its settings panel.
namespace Panels {
void install();
} // namespace Panels
