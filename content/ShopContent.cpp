/*
 * Builds the ball-skin shop and the special-skin offer as trees of UI objects and hands back
 * pointers to the parts a scene needs. BuildShop makes the shop first and the offer second,
 * because the offer reads the shop's menu and button from the ShopObjects both steps fill. Inside
 * the shop, CellOf places the skins and BuildItem connects each cell's images and labels to the
 * game components that run it. Panels, coins, padlocks and crosses are painted from distance
 * formulas, one shared sprite per shape, while the skin pictures come from BallSkins. Coins for
 * flights are instantiated from a registered template.
 */
#include "content/ShopContent.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "content/BallIconPainter.h"
#include "content/BallSkins.h"
#include "content/TableText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelEntrance.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "game/shop/FlyingCoin.h"
#include "game/shop/ReturnToShop.h"
#include "game/shop/SelectionMark.h"
#include "game/shop/ShopItems.h"
#include "game/shop/SpecialSkinPopup.h"
#include "game/shop/StoreManager.h"

namespace content {

using namespace engine;

namespace {

// Two blocks of 3 x 3 skins side by side: the ordinary skins left, the special ones right.
constexpr int GRID_COLUMNS = 3;
// A block is 3 * 160 + 2 * 10 = 500 wide and 3 * 230 + 2 * 10 = 710 high; the two blocks with the
// gap between them take 1030.
constexpr float CELL_WIDTH = 160.0f;
constexpr float CELL_HEIGHT = 230.0f;
constexpr float CELL_GAP = 10.0f;
constexpr float BLOCK_GAP = 30.0f;
constexpr float GRID_TOP = -650.0f;  // from the top of the shop
constexpr float ICON_SIZE = 136.0f;
constexpr float COIN_SIZE = 64.0f;

const Color PANEL_BACKGROUND{0.07f, 0.08f, 0.15f, 0.98f};
const Color CELL_COLOR{0.16f, 0.18f, 0.3f, 1.0f};
const Color GOLD{1.0f, 0.82f, 0.25f, 1.0f};
const Color SELECTED_COLOR{0.35f, 1.0f, 0.55f, 1.0f};
const Color WARNING_COLOR{1.0f, 0.38f, 0.3f, 1.0f};

// Indexed by skin number. The array takes its length from BallSkins::COUNT, so a new skin without
// a price here would silently get 0.
const std::array<int, BallSkins::COUNT> PRICES{0,   100, 150, 200, 250,  300,  400,  500,  600,
                                               750, 800, 850, 900, 1000, 1100, 1200, 1350, 1500};

// ---- art drawn in code ----

float Coverage(float signedDistancePx) { return std::clamp(0.5f - signedDistancePx, 0.0f, 1.0f); }

// Signed distance in pixels from a point to a rounded box centred on the origin: negative inside,
// 0 on the edge, positive outside. For half sizes 31 and radius 22, the point (31, 0) gives qx =
// 22 and qy = -9, so 22 + 0 - 22 = 0; the centre gives 0 - 9 - 22 = -31.
float RoundedBoxDistance(float x, float y, float halfW, float halfH, float radius) {
    const float qx = std::fabs(x) - halfW + radius;
    const float qy = std::fabs(y) - halfH + radius;
    // Clamping both parts at 0 makes this the distance to the corner's circle centre near a
    // corner, and the plain distance along one axis beside a straight edge.
    const float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Painted when first drawn: the shop's pictures wait for the shop.
// (`pixel` takes the pixel's centre from the picture's middle.)
std::shared_ptr<Texture2D> Paint(int size, const char* name, std::function<Color(float, float)> pixel) {
    // Shifts the origin to the middle: for size 64, the pixel centre 0.5 becomes -31.5. The
    // callback is moved into the closure, and nothing is captured by reference, because painting
    // happens after this function has returned.
    const float half = static_cast<float>(size) * 0.5f;
    return Texture2D::PaintedPicture(size, size, name, [half, pixel = std::move(pixel)](float x, float y) {
        return pixel(x - half, y - half);
    });
}

// A white rounded square, filled or as a ring, that takes its colour from the image showing it.
// The border of 28 holds the whole corner (22 of radius and 1 of inset), so only the middle 8
// pixels stretch and the corners keep their shape at any size.
std::shared_ptr<Sprite> SlicedSprite(const char* name, bool outline) {
    constexpr int SIZE = 64;
    constexpr float RADIUS = 22.0f, STROKE = 6.0f;
    auto texture = Paint(SIZE, name, [outline](float x, float y) {
        // Half sizes of 31 in a 64 pixel picture leave one pixel free all round, so the softened
        // edge is not cut off.
        const float d = RoundedBoxDistance(x, y, SIZE * 0.5f - 1.0f, SIZE * 0.5f - 1.0f, RADIUS);
        float a = Coverage(d);
        // The second coverage is 0 deeper than the stroke, and the minimum keeps what both allow.
        // At d = -3 both are 1 and the ring is solid; at d = -10 the second is Coverage(4) = 0, so
        // the middle stays clear.
        if (outline) a = std::min(a, Coverage(-d - STROKE));
        return Color(1.0f, 1.0f, 1.0f, a);
    });
    auto sprite =
        std::make_shared<Sprite>(texture, SpriteRect{0, 0, SIZE, SIZE}, glm::vec2(0.5f), 100.0f, glm::vec4(28.0f));
    sprite->SetName(name);
    return sprite;
}

// The static is made on the first call and shared from then on, so all panels and buttons use one
// sprite and one texture. Changing this sprite changes them all; colour belongs on the Image.
std::shared_ptr<Sprite> RoundedPanel() {
    static const auto sprite = SlicedSprite("ShopPanel", false);
    return sprite;
}

// The hollow counterpart of RoundedPanel, used for the selection mark and the offer's golden
// border.
std::shared_ptr<Sprite> RoundedFrame() {
    static const auto sprite = SlicedSprite("ShopFrame", true);
    return sprite;
}

// A white disc of radius 62 in a 128 pixel picture, so 2 pixels stay free at the rim. It serves as
// the dark veil on locked skins and as the glow behind the previews.
std::shared_ptr<Sprite> Disc() {
    static const auto sprite = [] {
        auto s = Sprite::FromTexture(Paint(128, "ShopDisc", [](float x, float y) {
            return Color(1.0f, 1.0f, 1.0f, Coverage(std::sqrt(x * x + y * y) - 62.0f));
        }));
        s->SetName("ShopDisc");
        return s;
    }();
    return sprite;
}

// Here y grows upward. The body covers y from -54 to 18, the legs run from 10 to 22, and the arch
// above them has its centre at y = 22 and its top at 22 + 28 + 8 = 58.
std::shared_ptr<Sprite> Padlock() {
    static const auto sprite = [] {
        auto s = Sprite::FromTexture(Paint(128, "Padlock", [](float x, float y) {
            const Color body(0.95f, 0.78f, 0.25f, 1.0f), shackle(0.82f, 0.84f, 0.9f, 1.0f),
                hole(0.2f, 0.15f, 0.08f, 1.0f);
            // Keyhole, then the body, then the shackle: an arch on two legs above the body.
            const float keyhole = std::min(std::sqrt(x * x + (y + 10.0f) * (y + 10.0f)) - 9.0f,
                                           RoundedBoxDistance(x, y + 26.0f, 4.0f, 14.0f, 3.0f));
            // The body is tested before the shackle because the legs reach down to y = 10, behind
            // the body's top at 18. That overlap leaves no gap between the two.
            const float bodyDistance = RoundedBoxDistance(x, y + 18.0f, 44.0f, 36.0f, 10.0f);
            // Coverage falls to 0 at a distance of 0.5, so this takes in the body's softened edge
            // as well as its inside. The keyhole only swaps the colour and leaves the alpha alone.
            if (bodyDistance < 0.5f) {
                const Color c = keyhole < 0.0f ? hole : body;
                return Color(c.r, c.g, c.b, Coverage(bodyDistance));
            }
            // A huge distance means no coverage, so pixels below the legs and outside the body
            // come out transparent.
            float arch = 1e9f;
            if (y >= 22.0f)
                arch = std::fabs(std::sqrt(x * x + (y - 22.0f) * (y - 22.0f)) - 28.0f) - 8.0f;
            else if (y >= 10.0f)
                arch = std::fabs(std::fabs(x) - 28.0f) - 8.0f;
            return Color(shackle.r, shackle.g, shackle.b, Coverage(arch));
        }));
        s->SetName("Padlock");
        return s;
    }();
    return sprite;
}

// Two diagonal bars. The factor 0.7071 is 1 over the square root of 2 and turns x - y and x + y
// into true distances from the diagonals.
std::shared_ptr<Sprite> Cross() {
    static const auto sprite = [] {
        auto s = Sprite::FromTexture(Paint(96, "Cross", [](float x, float y) {
            const float a = std::fabs(x - y) * 0.7071f, b = std::fabs(x + y) * 0.7071f;
            const float along = std::max(std::fabs(x + y), std::fabs(x - y)) * 0.7071f;
            // The nearer diagonal gives bars 14 pixels thick, and the second term cuts them off 34
            // pixels from the middle. At (20, 20) d is max(-7, -5.7), so solid; at (20, 0) it is
            // 14.1 - 7 = 7.1, so clear.
            const float d = std::max(std::min(a, b) - 7.0f, along - 34.0f);
            return Color(1.0f, 1.0f, 1.0f, Coverage(d));
        }));
        s->SetName("Cross");
        return s;
    }();
    return sprite;
}

// A disc of radius 46 in three bands: rim beyond 38, face from 30 to 38, inner field within 30.
std::shared_ptr<Sprite> Coin() {
    static const auto sprite = [] {
        auto s = Sprite::FromTexture(Paint(96, "Coin", [](float x, float y) {
            const float r = std::sqrt(x * x + y * y);
            const Color rim(0.85f, 0.55f, 0.08f), face(1.0f, 0.8f, 0.2f), inner(0.95f, 0.68f, 0.12f);
            Color c = r > 38.0f ? rim : (r > 30.0f ? face : inner);
            // A light from the top left.
            const float shine = std::clamp((-x + y) / 90.0f, -0.5f, 0.5f) * 0.35f;
            // The shine lies between -0.175 and 0.175, so a channel such as the face's red of 1.0
            // would pass 1 without the clamp. Blue gets half of it, which keeps the highlight
            // golden.
            c = Color(std::clamp(c.r + shine, 0.0f, 1.0f), std::clamp(c.g + shine, 0.0f, 1.0f),
                      std::clamp(c.b + shine * 0.5f, 0.0f, 1.0f));
            return Color(c.r, c.g, c.b, Coverage(r - 46.0f));
        }));
        s->SetName("Coin");
        return s;
    }();
    return sprite;
}

// ---- building blocks ----

// Pinned at the parent's bottom centre by the rectangle's own bottom centre.
RectPlace AtFoot(glm::vec2 position, glm::vec2 size) {
    return {.anchorMin = {0.5f, 0.0f},
            .anchorMax = {0.5f, 0.0f},
            .pivot = {0.5f, 0.0f},
            .position = position,
            .size = size};
}

// A label; with a key it shows that string-table text (`arguments` fill its {0}, {1}, ...).
Text* AddText(GameObject* object, const std::string& text, float size, const Color& color, bool bold = true,
              const std::string& key = "", const std::vector<std::string>& arguments = {}) {
    Text* label = UiKit::AddText(object, text, {.size = size, .color = color, .bold = bold});
    // The key wins over the text given above. Without one the text stays as passed, which is what
    // prices and balances need.
    if (!key.empty()) TableText::Localize(label, key, arguments);
    return label;
}

// Covers the whole parent, so moving or resizing the parent is enough to place the text. The
// label's object can be reached through the returned Text.
Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, const Color& color,
            const std::string& key = "") {
    return AddText(UiKit::Stretched(name, parent)->gameObject(), text, size, color, true, key);
}

// An empty text means the label or note is left out, even when a key is set. The arguments fill
// the placeholders of the keyed text in order.
struct ButtonText {
    std::string text;
    std::string key;
    std::vector<std::string> arguments;
};

// A rounded button with a label and, under it, a smaller note; they take no touches.
Button* MakeButton(const std::string& name, Transform* parent, const RectPlace& place, const Color& color,
                   const ButtonText& label, float labelSize, const ButtonText& note = {}) {
    // The place belongs to the button, and the texts hang below it as children. The caller adds
    // the click handlers.
    RectTransform* rect = UiKit::Rect(name, parent, place);
    Button* button = UiKit::AddButton(rect->gameObject(), RoundedPanel(), color);
    // Three cases: without a label the button stays bare for an icon, a label alone fills it, and
    // a label with a note shares it.
    if (!label.text.empty() && note.text.empty())
        Label(name + "Label", rect->transform(), label.text, labelSize, Color::White(), label.key);
    // The split lies at 45 percent of the height: a button 150 high gives 82.5 to the label and
    // 67.5 to the note. A label size of 38 makes the note 26.6.
    if (!label.text.empty() && !note.text.empty()) {
        AddText(UiKit::Spanning(name + "Label", rect->transform(), {0.0f, 0.45f}, {1.0f, 1.0f}, {0.0f, -4.0f},
                                {-16.0f, 0.0f})
                    ->gameObject(),
                label.text, labelSize, Color::White(), true, label.key, label.arguments);
        AddText(
            UiKit::Spanning(name + "Note", rect->transform(), {0.0f, 0.0f}, {1.0f, 0.45f}, {0.0f, 8.0f}, {-16.0f, 0.0f})
                ->gameObject(),
            note.text, labelSize * 0.7f, Color(1.0f, 1.0f, 1.0f, 0.85f), false, note.key, note.arguments);
    }
    return button;
}

// The factory behind the "Coin" template. It takes no parent, since the place in the tree is
// chosen when the template is instantiated.
GameObject* BuildCoin() {
    GameObject* coin = GameObject::Create("Coin");
    RectTransform* rect = RectTransform::Of(coin);
    rect->SetSizeDelta({COIN_SIZE, COIN_SIZE});
    UiKit::AddImage(coin, Coin(), {});
    coin->AddComponent<game::FlyingCoin>();
    return coin;
}

// ---- the shop ----

struct CellPlace {
    float x, y;  // centre, from the shop's top centre
};

// Turns a skin number into the centre of its cell, filling each block row by row. With the first
// special skin at 9, skin 13 has index 4, so column 1 and row 1: x = 15 + 80 + 170 = 265 and y =
// -650 - 115 - 240 = -1005. Skin 0 lands at (-435, -765).
CellPlace CellOf(int skin) {
    const bool special = skin >= BallSkins::FIRST_SPECIAL;
    const int index = special ? skin - BallSkins::FIRST_SPECIAL : skin;
    const int column = index % GRID_COLUMNS, row = index / GRID_COLUMNS;
    const float blockWidth = GRID_COLUMNS * CELL_WIDTH + (GRID_COLUMNS - 1) * CELL_GAP;
    // The blocks mirror each other about the shop's middle: the special one starts at 15, the
    // ordinary one at -515 and ends at -15.
    const float blockLeft = special ? BLOCK_GAP * 0.5f : -BLOCK_GAP * 0.5f - blockWidth;
    return {blockLeft + CELL_WIDTH * 0.5f + column * (CELL_WIDTH + CELL_GAP),
            GRID_TOP - CELL_HEIGHT * 0.5f - row * (CELL_HEIGHT + CELL_GAP)};
}

// Builds one skin's cell and fills in the fields of its ShopItems and SelectionMark. The skin must
// lie in 0 to COUNT - 1, as it indexes PRICES unchecked. The message goes under the shared
// `messages` strip, not into the cell.
game::ShopItems* BuildItem(int skin, Transform* shop, game::StoreManager* store, Image* preview, Transform* messages) {
    const std::string prefix = "Skin" + std::to_string(skin);
    const CellPlace place = CellOf(skin);
    RectTransform* cell =
        UiKit::Pinned(prefix + "Cell", shop, {0.5f, 1.0f}, {0.5f, 0.5f}, {place.x, place.y}, {CELL_WIDTH, CELL_HEIGHT});
    UiKit::AddImage(cell->gameObject(), RoundedPanel(), {.color = CELL_COLOR});
    // The frame reaches 5 beyond the cell on each side, which is half of CELL_GAP, so it does not
    // run into the neighbouring cells.
    RectTransform* mark = UiKit::Centered(prefix + "SelectedMark", cell->transform(), {0.0f, 0.0f},
                                          {CELL_WIDTH + 10.0f, CELL_HEIGHT + 10.0f});
    UiKit::AddImage(mark->gameObject(), RoundedFrame(), {.color = SELECTED_COLOR});
    mark->gameObject()->SetActive(false);

    RectTransform* buttonRect =
        UiKit::Centered(prefix + "Button", cell->transform(), {0.0f, 32.0f}, {ICON_SIZE, ICON_SIZE});
    GameObject* buttonObject = buttonRect->gameObject();
    // The skin's picture is itself the touch target, so it has to accept touches for the Button on
    // the same object.
    Image* icon = UiKit::AddImage(buttonObject, BallSkins::Icon(skin), {.color = Color::White(), .takesTouches = true});
    icon->SetPreserveAspect(true);
    auto* button = buttonObject->AddComponent<Button>();
    auto* item = buttonObject->AddComponent<game::ShopItems>();
    // These fields are set after the component is added. BuildShop's activation batch keeps the
    // item's hooks from running before they are filled.
    item->ItemNo = skin;
    item->BallPrice = PRICES[static_cast<size_t>(skin)];
    item->displayImage = preview;
    item->storeManager = store;
    button->onClick.Add(item, &game::ShopItems::BallBuyPrice);

    // A child of the button, so veil and padlock stay centred on the icon wherever the button
    // goes.
    RectTransform* lock =
        UiKit::Centered(prefix + "Lock", buttonRect->transform(), {0.0f, 0.0f}, {ICON_SIZE, ICON_SIZE});
    UiKit::AddImage(lock->gameObject(), Disc(), {.color = Color(0.0f, 0.0f, 0.0f, 0.55f)});
    UiKit::AddImage(UiKit::Centered(prefix + "LockIcon", lock->transform(), {0.0f, 0.0f}, {72.0f, 72.0f})->gameObject(),
                    Padlock(), {});
    item->_lockIcon = lock->gameObject();

    // Anchored to both sides of the cell's foot, so a width of 0 means the full cell width.
    // Measured from the cell's centre the row spans -105 to -49, and the icon's lower edge is at
    // 32 - 68 = -36, so they do not touch.
    RectTransform* priceRow = UiKit::Rect(prefix + "Price", cell->transform(),
                                          {.anchorMin = {0.0f, 0.0f},
                                           .anchorMax = {1.0f, 0.0f},
                                           .pivot = {0.5f, 0.0f},
                                           .position = {0.0f, 10.0f},
                                           .size = {0.0f, 56.0f}});
    // The price tag: the coin and the price, or Free for the default ball (always owned, so it
    // shows only where the owned labels are missing).
    Transform* priceTag = UiKit::Stretched(prefix + "PriceTag", priceRow->transform())->transform();
    if (skin == 0) {
        Label(prefix + "FreeText", priceTag, "Free", 38.0f, Color::White(), "shop.free");
    } else {
        UiKit::AddImage(
            UiKit::Pinned(prefix + "PriceCoin", priceTag, {0.0f, 0.5f}, {0.0f, 0.5f}, {12.0f, 0.0f}, {40.0f, 40.0f})
                ->gameObject(),
            Coin(), {});
        RectTransform* priceText =
            UiKit::Spanning(prefix + "PriceText", priceTag, {0.0f, 0.0f}, {1.0f, 1.0f}, {22.0f, 0.0f}, {-50.0f, 0.0f});
        // Only skins with a price reach this; skin 0 keeps whatever priceText ShopItems starts
        // with. The number is read from BallPrice, so label and charge agree when built.
        item->priceText = AddText(priceText->gameObject(), std::to_string(item->BallPrice), 40.0f, GOLD);
    }

    // Every item has its own message; they all show at the same place under the preview.
    Text* message =
        Label(prefix + "NotEnoughCoins", messages, "Not enough coins", 48.0f, WARNING_COLOR, "shop.not_enough_coins");
    // Hidden at first. All the messages lie on top of one another in the strip, so two shown
    // together would overlap.
    message->gameObject()->SetActive(false);
    item->notEnughCoin = message;

    // An owned skin shows, in place of its price, that it can be picked, or that it is.
    Text* ownedText =
        Label(prefix + "OwnedText", priceRow->transform(), "Select", 34.0f, Color::White(), "shop.select");
    Text* selectedText =
        Label(prefix + "SelectedText", priceRow->transform(), "Selected", 34.0f, SELECTED_COLOR, "shop.selected");
    // The row is 56 high and two lines at size 34 would need at least 68, so a long translation
    // must stay on one line.
    ownedText->SetWrap(false);
    selectedText->SetWrap(false);
    GameObject* owned = ownedText->gameObject();
    GameObject* selected = selectedText->gameObject();
    // Both start hidden, leaving the price tag as the only thing in the row until SelectionMark
    // switches them.
    owned->SetActive(false);
    selected->SetActive(false);
    // It sits on the cell, which stays active, and not on the mark, which is switched off above
    // and could not run a component of its own.
    auto* selection = cell->gameObject()->AddComponent<game::SelectionMark>();
    selection->item = item;
    selection->mark = mark->gameObject();
    selection->priceTag = priceTag->gameObject();
    selection->ownedLabel = owned;
    selection->selectedLabel = selected;
    return item;
}

// Fills the shop's half of `out`. BuildSpecialSkinPanel later reads storeMenu and
// specialSkinButton from it, so both must be set by the time this returns.
void BuildShopPanel(ShopObjects& out, RectTransform* parent) {
    RectTransform* shop = UiKit::Stretched("StoreMenu", parent->transform());
    out.storeMenu = shop->gameObject();
    // Takes the touches meant for what lies behind; drawn under the cutout and the bars too.
    UiKit::AddImage(out.storeMenu, nullptr, {.color = PANEL_BACKGROUND, .takesTouches = true})->SetCoversScreen(true);
    // Added before the items, because each of them is given a pointer to it.
    auto* store = out.storeMenu->AddComponent<game::StoreManager>();
    out.storeManager = store;
    Transform* root = shop->transform();

    // Top bar: close, title, coin counter.
    out.closeButton = MakeButton(
        "ShopCloseButton", root,
        {.anchorMin = {0.0f, 1.0f}, .anchorMax = {0.0f, 1.0f}, .position = {100.0f, -95.0f}, .size = {120.0f, 120.0f}},
        Color(0.3f, 0.32f, 0.45f, 1.0f), {}, 0.0f);
    Transform* closeRect = out.closeButton->transform();
    // The button was made without a label, so this cross is all it shows.
    UiKit::AddImage(
        UiKit::Centered("ShopCloseIcon", closeRect->transform(), {0.0f, 0.0f}, {64.0f, 64.0f})->gameObject(), Cross(),
        {});
    // Clear of the close button on the left and the coin bar on the right.
    AddText(
        UiKit::Pinned("ShopTitle", root, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -95.0f}, {360.0f, 120.0f})->gameObject(),
        "Shop", 84.0f, Color::White(), true, "shop.title");
    RectTransform* bar =
        UiKit::Pinned("ShopCoinBar", root, {1.0f, 1.0f}, {1.0f, 0.5f}, {-40.0f, -95.0f}, {300.0f, 100.0f});
    UiKit::AddImage(bar->gameObject(), RoundedPanel(), {.color = Color(0.0f, 0.0f, 0.0f, 0.45f)});
    UiKit::AddImage(UiKit::Pinned("ShopCoinIcon", bar->transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {16.0f, 0.0f},
                                  {COIN_SIZE, COIN_SIZE})
                        ->gameObject(),
                    Coin(), {});
    out.coinBar = bar->gameObject();
    // A number has no string-table key. The "0" stands until the wallet writes the balance.
    out.coinText = AddText(
        UiKit::Spanning("ShopCoinText", bar->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {36.0f, 0.0f}, {-90.0f, 0.0f})
            ->gameObject(),
        "0", 52.0f, GOLD);

    // The preview of the chosen skin.
    UiKit::AddImage(
        UiKit::Pinned("ShopPreviewGlow", root, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -360.0f}, {340.0f, 340.0f})
            ->gameObject(),
        Disc(), {.color = Color(0.3f, 0.35f, 0.6f, 0.5f)});
    RectTransform* previewRect =
        UiKit::Pinned("ShopPreviewImage", root, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -360.0f}, {290.0f, 290.0f});
    out.displayImage = UiKit::AddImage(previewRect->gameObject(), BallSkins::Icon(0), {});
    out.displayImage->SetPreserveAspect(true);
    // The strip's top is at -535, just below the glow's lower edge at -360 - 170 = -530.
    RectTransform* messages =
        UiKit::Pinned("ShopMessages", root, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -565.0f}, {1000.0f, 60.0f});

    // Block headers, then the grid.
    const float blockWidth = GRID_COLUMNS * CELL_WIDTH + (GRID_COLUMNS - 1) * CELL_GAP;
    const float headerY = GRID_TOP + 32.0f;
    AddText(UiKit::Pinned("ShopClassicHeader", root, {0.5f, 1.0f}, {0.5f, 0.5f},
                          {-(BLOCK_GAP + blockWidth) * 0.5f, headerY}, {blockWidth, 50.0f})
                ->gameObject(),
            "Classic", 40.0f, Color(0.75f, 0.8f, 1.0f, 1.0f), true, "shop.classic");
    AddText(UiKit::Pinned("ShopSpecialHeader", root, {0.5f, 1.0f}, {0.5f, 0.5f},
                          {(BLOCK_GAP + blockWidth) * 0.5f, headerY}, {blockWidth, 50.0f})
                ->gameObject(),
            "Special", 40.0f, GOLD, true, "shop.special");
    // Items 0 and 9 show their picture when they start, and the selected one after them; made
    // first, they start first, so the preview ends on the selected skin.
    out.items.assign(BallSkins::COUNT, nullptr);
    for (int skin : {BallSkins::FIRST_SPECIAL, 0})
        out.items[static_cast<size_t>(skin)] = BuildItem(skin, root, store, out.displayImage, messages->transform());
    // Skin 0 is done, and the null test passes over the first special skin, built above as well.
    // Without the test that skin would get a second cell on top of the first.
    for (int skin = 1; skin < BallSkins::COUNT; ++skin)
        if (!out.items[static_cast<size_t>(skin)])
            out.items[static_cast<size_t>(skin)] =
                BuildItem(skin, root, store, out.displayImage, messages->transform());
    // Runs after both loops, so the store's list follows skin order although the cells were
    // created in another.
    for (game::ShopItems* item : out.items) store->_shopItems.emplace_back(item);

    // Bottom row: random unlock, extra coins, special skin.
    struct BottomButton {
        const char* name;
        ButtonText label;
        ButtonText note;
        Color color;
        // Offset of the button's middle from the shop's middle. At 320 wide, buttons at -350, 0
        // and 350 leave gaps of 30.
        float x;
    };
    const ButtonText watchAd{"Watch an ad", "shop.watch_ad", {}};
    // The order matters: the entries are picked out by index below. The 500 is label text only;
    // the offer's own price label is made from SpecialSkinPopup::unlockCoins.
    const BottomButton bottom[] = {
        {"RandomUnlockButton",
         {"Random skin", "shop.random_skin", {}},
         watchAd,
         Color(0.18f, 0.65f, 0.38f, 1.0f),
         -350.0f},
        {"ExtraCoinsButton", {"Free coins", "shop.free_coins", {}}, watchAd, Color(0.9f, 0.6f, 0.12f, 1.0f), 0.0f},
        {"SpecialSkinButton",
         {"Special skin", "special.title", {}},
         {"500 coins", "shop.price_coins", {"500"}},
         Color(0.55f, 0.25f, 0.8f, 1.0f),
         350.0f}};
    Button* buttons[3] = {};
    Transform* rects[3] = {};
    for (int i = 0; i < 3; ++i) {
        buttons[i] = MakeButton(bottom[i].name, root, AtFoot({bottom[i].x, 60.0f}, {320.0f, 150.0f}), bottom[i].color,
                                bottom[i].label, 38.0f, bottom[i].note);
        rects[i] = buttons[i]->transform();
    }
    out.randomUnlockButton = buttons[0];
    out.extraCoinsButton = buttons[1];
    out.specialSkinButton = buttons[2];
    // Two of the three buttons get their handlers here. The special one gets its first in
    // BuildSpecialSkinPanel, once the component it calls exists.
    out.randomUnlockButton->onClick.Add(store, &game::StoreManager::unlockRandomBtnPress);
    out.extraCoinsButton->onClick.Add(store, &game::StoreManager::extraCoinsButton);
    store->extraCoinButton = buttons[1]->gameObject();
    store->coinBar = out.coinBar;

    // Stretched over the button and added after its texts, so it lies on top of them. Its colour
    // is fully opaque, and it is active as built.
    RectTransform* lock = UiKit::Stretched("SpecialSkinLock", rects[2]);
    UiKit::AddImage(lock->gameObject(), RoundedPanel(),
                    {.color = Color(0.24f, 0.14f, 0.34f, 1.0f)});  // hides the offer's label
    UiKit::AddImage(UiKit::Pinned("SpecialSkinLockIcon", lock->transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 0.0f},
                                  {70.0f, 70.0f})
                        ->gameObject(),
                    Padlock(), {});
    AddText(UiKit::Spanning("SpecialSkinLockText", lock->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {40.0f, 0.0f},
                            {-90.0f, 0.0f})
                ->gameObject(),
            "Level 25", 40.0f, Color::White(), true, "hud.level", {"25"});
    out.lockSpecialSkinBtn = lock->gameObject();
    store->lockSpecialSkinBtn = out.lockSpecialSkinBtn;

    // The bottom buttons end at 60 + 150 = 210, so the notice floats 30 above them.
    RectTransform* info =
        UiKit::Pinned("SpecialSkinInfoText", root, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 240.0f}, {1000.0f, 110.0f});
    UiKit::AddImage(info->gameObject(), RoundedPanel(), {.color = Color(0.0f, 0.0f, 0.0f, 0.7f)});
    Label("SpecialSkinInfoLabel", info->transform(), "Reach level 25 to unlock", 44.0f, Color::White(),
          "special.locked_info")
        ->SetWrap(true);
    info->gameObject()->SetActive(false);
    out.infoTextSpecialUnlock = info->gameObject();

    out.coinTemplate = CreateCoinTemplate(root);
    store->coinTemplate = out.coinTemplate;
}

// Fills the offer's half of `out` and must run after BuildShopPanel. The popup component sits on
// the menu object, so it comes and goes with the screen.
void BuildSpecialSkinPanel(ShopObjects& out, RectTransform* parent) {
    RectTransform* panel = UiKit::Stretched("SpecialSkinMenu", parent->transform());
    GameObject* menu = panel->gameObject();
    menu->SetActive(false);  // closed until something opens it: opening draws a skin
    // The dark sheet takes touches so that they do not reach the shop behind the open offer.
    UiKit::AddImage(menu, nullptr, {.color = Color(0.0f, 0.0f, 0.0f, 0.75f), .takesTouches = true})
        ->SetCoversScreen(true);
    auto* popup = menu->AddComponent<game::SpecialSkinPopup>();
    out.specialSkinMenu = menu;
    out.specialSkinPopup = popup;

    RectTransform* window = UiKit::Centered("SpecialSkinWindow", panel->transform(), {0.0f, 0.0f}, {860.0f, 1200.0f});
    // It enters as every dialog does, the window its card.
    PanelEntrance::Attach(menu, window->transform());
    UiKit::AddImage(window->gameObject(), RoundedPanel(),
                    {.color = Color(0.2f, 0.14f, 0.34f, 1.0f), .takesTouches = true});
    UiKit::AddImage(UiKit::Stretched("SpecialSkinWindowFrame", window->transform())->gameObject(), RoundedFrame(),
                    {.color = GOLD});
    AddText(UiKit::Pinned("SpecialSkinTitle", window->transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -50.0f},
                          {760.0f, 110.0f})
                ->gameObject(),
            "Special skin", 76.0f, GOLD, true, "special.title");
    UiKit::AddImage(
        UiKit::Centered("SpecialSkinGlow", window->transform(), {0.0f, 60.0f}, {420.0f, 420.0f})->gameObject(), Disc(),
        {.color = Color(1.0f, 0.85f, 0.4f, 0.25f)});
    // A first picture only; the popup is given this image together with the list of special icons
    // to choose from.
    Image* skin = UiKit::AddImage(
        UiKit::Centered("SpecialSkinImage", window->transform(), {0.0f, 60.0f}, {340.0f, 340.0f})->gameObject(),
        BallSkins::Icon(BallSkins::FIRST_SPECIAL), {});
    skin->SetPreserveAspect(true);
    popup->skinImage = skin;
    popup->skinsSpecial = BallSkins::SpecialIcons();

    RectTransform* balance = UiKit::Pinned("SpecialSkinCoinBar", window->transform(), {0.5f, 1.0f}, {0.5f, 1.0f},
                                           {0.0f, -170.0f}, {300.0f, 80.0f});
    UiKit::AddImage(balance->gameObject(), RoundedPanel(), {.color = Color(0.0f, 0.0f, 0.0f, 0.4f)});
    UiKit::AddImage(UiKit::Pinned("SpecialSkinCoinIcon", balance->transform(), {0.0f, 0.5f}, {0.0f, 0.5f},
                                  {14.0f, 0.0f}, {54.0f, 54.0f})
                        ->gameObject(),
                    Coin(), {});
    out.specialCoinText = AddText(UiKit::Spanning("SpecialSkinCoinText", balance->transform(), {0.0f, 0.0f},
                                                  {1.0f, 1.0f}, {30.0f, 0.0f}, {-80.0f, 0.0f})
                                      ->gameObject(),
                                  "0", 44.0f, GOLD);

    out.specialBuyButton =
        MakeButton("SpecialSkinBuyButton", window->transform(), AtFoot({0.0f, 190.0f}, {520.0f, 150.0f}),
                   Color(0.2f, 0.7f, 0.35f, 1.0f), {}, 0.0f);
    Transform* buyRect = out.specialBuyButton->transform();
    UiKit::AddImage(UiKit::Pinned("SpecialSkinBuyCoin", buyRect->transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {60.0f, 0.0f},
                                  {80.0f, 80.0f})
                        ->gameObject(),
                    Coin(), {});
    // The text is taken from the popup's unlockCoins once, here. A later change of that value has
    // to be written through priceText.
    Text* price = AddText(UiKit::Spanning("SpecialSkinPriceText", buyRect->transform(), {0.0f, 0.0f}, {1.0f, 1.0f},
                                          {50.0f, 0.0f}, {-160.0f, 0.0f})
                              ->gameObject(),
                          std::to_string(popup->unlockCoins), 72.0f, Color::White());
    popup->priceText = price;
    out.specialBuyButton->onClick.Add(popup, &game::SpecialSkinPopup::unlockCoinsButton);

    // Stacked from the window's foot: close button 50 to 160, buy button 190 to 340, this message
    // 360 to 430.
    Text* notEnough = AddText(UiKit::Pinned("SpecialSkinNotEnoughCoins", window->transform(), {0.5f, 0.0f},
                                            {0.5f, 0.0f}, {0.0f, 360.0f}, {760.0f, 70.0f})
                                  ->gameObject(),
                              "Not enough coins", 50.0f, WARNING_COLOR, true, "shop.not_enough_coins");
    notEnough->gameObject()->SetActive(false);
    popup->notEnoughCoins = notEnough->gameObject();

    out.specialCloseButton =
        MakeButton("SpecialSkinCloseButton", window->transform(), AtFoot({0.0f, 50.0f}, {360.0f, 110.0f}),
                   Color(0.35f, 0.3f, 0.5f, 1.0f), {"No thanks", "revive.no_thanks", {}}, 44.0f);
    // The handler holds a Ref and asks it for the object on each click, so a menu that is already
    // gone is passed over and no stale pointer is used.
    Ref<GameObject> menuRef(menu);
    out.specialCloseButton->onClick.Add([menuRef] {
        if (GameObject* m = menuRef.Get()) m->SetActive(false);
    });

    // Placed on the offer and pointed at the shop menu, with the special button arming it.
    // Handlers the scene adds to that button later come after Arm.
    auto* back = menu->AddComponent<game::ReturnToShop>();
    back->storeMenu = out.storeMenu;
    if (out.specialSkinButton) out.specialSkinButton->onClick.Add(back, &game::ReturnToShop::Arm);
}

}  // namespace

// Gives other code the same cached sprite the shop uses, so counters and flights share one
// texture.
std::shared_ptr<Sprite> CoinSprite() { return Coin(); }

void RegisterShopTemplates() {
    BallSkins::Register();
    Templates::Register(COIN_TEMPLATE, BuildCoin);
}

GameObject* CreateCoinTemplate(Transform* parent) {
    // Registers the template on demand, so a wallet can ask for its coin without
    // RegisterShopTemplates having run.
    if (!Templates::Find(COIN_TEMPLATE)) Templates::Register(COIN_TEMPLATE, BuildCoin);
    GameObject* coin = Templates::Instantiate(Templates::Find(COIN_TEMPLATE), parent);
    coin->SetActive(false);
    return coin;
}

// The header spells out 18, and this reference to PRICES compiles only while BallSkins::COUNT is
// 18 too. Changing the number of skins means changing both.
const std::array<int, 18>& ShopPrices() { return PRICES; }

// Without a shop parent nothing is built: the pointers come back null and the item list empty, so
// callers must check before using them.
ShopObjects BuildShop(RectTransform* shopParent, RectTransform* popupParent) {
    ShopObjects out;
    if (!shopParent) return out;
    // Hooks wait until every field is wired.
    Runtime* runtime = Runtime::Current();
    // Must be matched by the End call below, so a return added in between would leave the batch
    // open. Without a current runtime the build goes on unbatched.
    if (runtime) runtime->BeginActivationBatch();
    BuildShopPanel(out, shopParent);
    BuildSpecialSkinPanel(out, popupParent ? popupParent : shopParent);
    // On the shop's parent, which stays active while the shop comes and goes.
    auto* painter = shopParent->gameObject()->AddComponent<BallIconPainter>();
    painter->shop = out.storeMenu;
    painter->offer = out.specialSkinMenu;
    // Closed only after the painter has its two screens, so its hooks find them set as well.
    if (runtime) runtime->EndActivationBatch();
    return out;
}

}  // namespace content
