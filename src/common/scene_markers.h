// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/core/component.h"
#include "platform/core/fields.h"

/// A marker the scene data puts on objects; no fields, no behaviour.
class RendererLayer : public pp::Component {
  PP_COMPONENT(RendererLayer)
};

/// A marker the scene data puts on buttons; no fields, no behaviour.
class ButtonChangeSprite : public pp::Component {
  PP_COMPONENT(ButtonChangeSprite)
};
