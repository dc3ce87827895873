// Callbacks that menu.uir names and whose subsystems do not yet provide them.
//
// Each is a stand-in with an empty body so the resource loads and the callback table is
// complete. When a subsystem implements one, it declares it in its own header, defines it,
// and the stand-in is deleted from here and from pending_callbacks.cpp.
#pragma once

