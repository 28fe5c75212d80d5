// Browser backend: the one record of its state.

#include "platform/web/web_state.h"

WebState web;
