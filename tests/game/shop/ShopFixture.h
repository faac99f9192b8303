#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameController.h"
#include "game/shop/ShopItems.h"
#include "game/shop/StoreManager.h"
#include "sdk/Adverts.h"
#include "tween/Tweens.h"

namespace shoptest {

constexpr double DT = 1.0 / 60.0;
constexpr int SKINS = 18;

inline std::string BallTemplate(int skin) { return "ShopTest.Ball" + std::to_string(skin); }

// A runtime with an empty store, adverts that earn at once when they end, and a flow
// controller (its own hooks off) whose ball is "Player" with the skin models as "Ball<n>".
class ShopFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::DeleteAll();
        sdk::Adverts::ResetForTests();
        tween::Tweens::Init();
        engine::Random::InitState(1234);
        for (int skin = 0; skin < SKINS; ++skin)
            engine::Templates::Register(BallTemplate(skin), [skin] {
                engine::GameObject* ball = engine::GameObject::Create("Ball" + std::to_string(skin));
                ball->SetTag("Ball");
                return ball;
            });
        player = engine::GameObject::Create("Player");
        engine::GameObject* flow = engine::GameObject::Create("GameController");
        controller = flow->AddComponent<game::GameController>();
        controller->SetEnabled(false);  // only SpawnSelectedBall is wanted here
        for (int skin = 0; skin < SKINS; ++skin)
            controller->Balls.push_back(engine::Templates::Find(BallTemplate(skin)));
        controller->SpawnSelectedBall(0);
        preview = engine::GameObject::Create("Preview")->AddComponent<engine::Image>();
        storeObject = engine::GameObject::Create("Store");
        store = storeObject->AddComponent<game::StoreManager>();
    }
    void TearDown() override {
        runtime.UnloadAll();
        engine::PlayerPrefs::DeleteAll();
        sdk::Adverts::ResetForTests();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame(DT);
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / DT + 0.5)); }

    // A shop item on its own button under the store, with a lock, a message and a price label.
    game::ShopItems* AddItem(int skin, int price) {
        using namespace engine;
        GameObject* button = GameObject::Create("Skin" + std::to_string(skin) + "Button", storeObject->transform());
        auto* image = button->AddComponent<Image>();
        image->SetSprite(Sprite::FromTexture(std::make_shared<Texture2D>(2, 2, "Icon" + std::to_string(skin))));
        button->AddComponent<Button>()->SetInteractable(false);
        auto* item = button->AddComponent<game::ShopItems>();
        item->ItemNo = skin;
        item->BallPrice = price;
        item->displayImage = preview;
        item->storeManager = store;
        GameObject* lock = GameObject::Create("Lock", button->transform());
        item->_lockIcon = lock;
        GameObject* message = GameObject::Create("NotEnough", button->transform());
        item->notEnughCoin = message->AddComponent<Text>();
        message->SetActive(false);
        item->priceText = GameObject::Create("Price", button->transform())->AddComponent<Text>();
        store->_shopItems.emplace_back(item);
        return item;
    }

    // The skin number of the model now under the ball, -1 for none.
    int SpawnedBall() const {
        for (engine::GameObject* ball : engine::GameObject::FindGameObjectsWithTag("Ball"))
            if (!ball->IsMarkedForDestroy())
                for (int skin = 0; skin < SKINS; ++skin)
                    if (ball->templateName() == BallTemplate(skin)) return skin;
        return -1;
    }

    // A store on disk in a fresh folder of its own.
    static std::string OpenStore(const std::string& name) {
        // One folder per process: ctest runs the shop tests side by side.
        const std::string dir = ::testing::TempDir() + "/" + name + "-" + std::to_string(::getpid());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(engine::PlayerPrefs::Open(dir));
        return dir;
    }
    // What is on disk now: the database and its log copied to a new folder, to be opened
    // once the live store is closed.
    static std::string SnapshotStore(const std::string& dir) {
        const std::string copy = dir + "-snapshot";
        std::filesystem::remove_all(copy);
        std::filesystem::create_directories(copy);
        for (const char* file : {"prefs.db", "prefs.db-wal"})
            if (std::filesystem::exists(dir + "/" + file))
                std::filesystem::copy_file(dir + "/" + file, copy + "/" + file);
        return copy;
    }

    static int Coins() { return engine::PlayerPrefs::GetInt("SaveCoin", 0); }
    static int Selected() { return engine::PlayerPrefs::GetInt("SelectedBall", 0); }
    static bool Owned(int skin) { return engine::PlayerPrefs::GetInt("BallNo" + std::to_string(skin), 0) == 1; }

    engine::Runtime runtime;
    engine::GameObject* player = nullptr;
    game::GameController* controller = nullptr;
    engine::Image* preview = nullptr;
    engine::GameObject* storeObject = nullptr;
    game::StoreManager* store = nullptr;
};

}  // namespace shoptest
