/*
 * Defines the one render window record, marked active from the start.
 */
#include "records/render_window.h"

RenderWindow renderWindow;
