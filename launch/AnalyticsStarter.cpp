/*
 * Starts analytics through the engine's own analytics object, keeping no state here.
 */
#include "launch/AnalyticsStarter.h"

#include "engine/engine.h"
#include "engine/sdk/analytics.h"

void AnalyticsStarter::onCreate() { engine().analytics().initialize(); }
