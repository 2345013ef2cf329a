/*
 * Ties the ui component classes and their enums to the text names by which the registry knows
 * them. The enums are registered first, then the components, each through a chain in which Field
 * binds a name to a data member, Op binds one to a method and Check adds a test that can report
 * problems. A class with a registered parent names it through Base, and that parent is registered
 * earlier: Selectable before the widgets, Graphic before Image and Text, Text before RichText.
 * DebugOverlay follows the same links when it lists a component's fields.
 */
#include "platform/ui/UiTypes.h"

#include "platform/content/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonShortcut.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRect.h"

namespace platform {

// The strings are separate from the C++ identifiers, so renaming a member leaves its registered
// name alone, while editing a string changes the name that content has to use. A new field or
// method stays unknown to the registry until it gets its own entry here.
void RegisterUiTypes(Registry& registry) {
  registry.Enum<ImageType>("ImageType", {{"Simple", ImageType::Simple},
                                         {"Sliced", ImageType::Sliced},
                                         {"Tiled", ImageType::Tiled},
                                         {"Filled", ImageType::Filled}});
  // UiDrawer fills the first two by cutting the rectangle, and the radial ones by a pie that spans
  // a quarter, half or full turn at a fill amount of 1.
  registry.Enum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                           {"Vertical", FillMethod::Vertical},
                                           {"Radial90", FillMethod::Radial90},
                                           {"Radial180", FillMethod::Radial180},
                                           {"Radial360", FillMethod::Radial360}});
  // UiDrawer takes the column from the enumerator's number modulo 3 and the row from its number
  // divided by 3. The enum therefore has to stay numbered from 0, row by row, as listed here:
  // MiddleRight is 5, which gives column 2 and row 1.
  registry.Enum<TextAlignment>("TextAlignment", {{"UpperLeft", TextAlignment::UpperLeft},
                                                 {"UpperCenter", TextAlignment::UpperCenter},
                                                 {"UpperRight", TextAlignment::UpperRight},
                                                 {"MiddleLeft", TextAlignment::MiddleLeft},
                                                 {"MiddleCenter", TextAlignment::MiddleCenter},
                                                 {"MiddleRight", TextAlignment::MiddleRight},
                                                 {"LowerLeft", TextAlignment::LowerLeft},
                                                 {"LowerCenter", TextAlignment::LowerCenter},
                                                 {"LowerRight", TextAlignment::LowerRight}});
  // The four styles are separate values, not flags to combine; UiDrawer compares against both Bold
  // and BoldAndItalic to decide whether a label is bold.
  registry.Enum<FontStyle>("FontStyle", {{"Normal", FontStyle::Normal},
                                         {"Bold", FontStyle::Bold},
                                         {"Italic", FontStyle::Italic},
                                         {"BoldAndItalic", FontStyle::BoldAndItalic}});
  // Each name says where the fill starts and which way it grows: at a quarter full, RightToLeft
  // covers the rightmost quarter.
  registry.Enum<SliderDirection>("SliderDirection", {{"LeftToRight", SliderDirection::LeftToRight},
                                                     {"RightToLeft", SliderDirection::RightToLeft},
                                                     {"TopToBottom", SliderDirection::TopToBottom},
                                                     {"BottomToTop", SliderDirection::BottomToTop}});

  // ResolveRect turns these five into pixels. With the defaults inside an 800 by 600 parent at the
  // origin, the pivot lands at (400, 300) and the rectangle runs from (350, 250) with size 100 by
  // 100. With anchors (0, 0) and (1, 1), a size of -20 leaves 780 by 580.
  registry.Component<UiRect>("UiRect")
      .Field("anchorMin", &UiRect::anchorMin)
      .Field("anchorMax", &UiRect::anchorMax)
      .Field("pivot", &UiRect::pivot)
      .Field("anchoredPosition", &UiRect::anchoredPosition)
      .Field("size", &UiRect::size);
  // A higher sortOrder draws later and puts the canvas's focus scopes on top. For a canvas nested
  // in another enabled one, the outermost order decides both.
  registry.Component<Canvas>("Canvas")
      .Field("sortOrder", &Canvas::sortOrder)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  // Three of the fields also have a setter registered as an Op; ignoreParentGroups can be named as
  // a field but has no Op.
  registry.Component<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
      .Op("SetAlpha", &CanvasGroup::SetAlpha)
      .Op("SetInteractable", &CanvasGroup::SetInteractable)
      .Op("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);

  // Widgets.
  registry.Component<Selectable>("Selectable")
      .Field("interactable", &Selectable::interactable)
      .Op("SetInteractable", &Selectable::SetInteractable)
      .Op("Click", &Selectable::Click);
  // With navigable off, UiNavigation ignores directions and Submit in this scope, and Pause alone
  // still runs Cancel. firstSelected counts when it is among the scope's usable widgets; otherwise
  // the first one in tree order gets the focus.
  registry.Component<FocusScope>("FocusScope")
      .Field("navigable", &FocusScope::navigable)
      .Field("firstSelected", &FocusScope::firstSelected)
      .Field("onCancel", &FocusScope::onCancel)
      .Op("Cancel", &FocusScope::Cancel);
  registry.Component<Button>("Button").Base<Selectable>().Field("onClick", &Button::onClick);
  registry.Component<ButtonShortcut>("ButtonShortcut").Field("button", &ButtonShortcut::button);
  registry.Component<Toggle>("Toggle")
      .Base<Selectable>()
      .Field("isOn", &Toggle::isOn)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Op("SetIsOn", &Toggle::SetIsOn);
  // The name "value" is bound to the member value_ itself, whereas SetValue is the call
  // UiNavigation makes when an arrow key steps the slider.
  registry.Component<Slider>("Slider")
      .Base<Selectable>()
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value_)
      .Field("direction", &Slider::direction)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Op("SetValue", &Slider::SetValue)
      .Op("SetNormalizedValue", &Slider::SetNormalizedValue);
  // The order of options is the order of the rows in the opened list, and an arrow key moves value
  // by one.
  registry.Component<Dropdown>("Dropdown")
      .Base<Selectable>()
      .Field("options", &Dropdown::options)
      .Field("value", &Dropdown::value_)
      .Field("onValueChanged", &Dropdown::onValueChanged)
      .Op("SetValue", &Dropdown::SetValue);

  // Graphics.
  registry.Component<Graphic>("Graphic")
      .Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget)
      .Op("SetAlpha", &Graphic::SetAlpha);
  // The four fill fields matter to UiDrawer when type is Filled. The check passes the sprite's
  // name to CheckSprite, which gets the problem list to add to.
  registry.Component<Image>("Image")
      .Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("fillAmount", &Image::fillAmount_)
      .Field("preserveAspect", &Image::preserveAspect)
      .Op("SetFillAmount", &Image::SetFillAmount)
      .Op("SetSprite", &Image::SetSprite)
      .Check([](const Image& image, std::vector<std::string>& problems) { CheckSprite(image.sprite, "sprite", problems); });
  registry.Component<Text>("Text")
      .Base<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("fontStyle", &Text::fontStyle)
      .Field("wrap", &Text::wrap)
      .Op("SetText", &Text::SetText);
  // Adds no fields of its own: the markup is written in the inherited text, and UiDrawer draws the
  // spans of its layout.
  registry.Component<RichText>("RichText").Base<Text>();

  // Has no Graphic base, so it registers a color of its own, and it repeats the sprite check that
  // Image has.
  registry.Component<SpriteRenderer>("SpriteRenderer")
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder)
      .Op("SetSprite", &SpriteRenderer::SetSprite)
      .Check([](const SpriteRenderer& r, std::vector<std::string>& problems) { CheckSprite(r.sprite, "sprite", problems); });
}

}  // namespace platform
