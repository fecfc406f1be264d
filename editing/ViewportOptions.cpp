/*
 * Keeps a borrowed pointer to the installed options, which must stay alive until another set or
 * NULL replaces it.
 */
#include "editing/ViewportOptions.h"

namespace {

const CDefaultViewportOptions g_defaultOptions;
const IViewportOptions* g_pInstalled = nullptr;

} // namespace

const IViewportOptions& GetViewportOptions() { return g_pInstalled ? *g_pInstalled : g_defaultOptions; }

void SetViewportOptions(const IViewportOptions* pOptions) { g_pInstalled = pOptions; }
