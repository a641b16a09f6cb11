/*
 * Loads and unloads scenes through the static SceneManager, then checks which objects survive,
 * which scene holds them and which callbacks ran. Requests are applied during a frame, so the
 * tests call harness.Step() before looking at the outcome. The fixture registers Hall, whose root
 * writes its callbacks to the shared journal, and Battle, which journals nothing. Two tests hook
 * that root's OnDestroy to create an object in the middle of a teardown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "tests/engine/Recorder.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::testing {
namespace {

using engine::GameObject;
using engine::LoadSceneMode;
using engine::SceneManager;
using ::testing::ElementsAre;

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stray FixedUpdate lines would break the exact lists that ElementsAre compares.
        harness.engine().time().SetFixedDeltaTime(100.0f);  // no physics steps in the journal
        SceneManager::RegisterScene("Hall", [this](engine::Scene&) {
            GameObject::Create("HallRoot").AddComponent<Recorder>(journal, "hall");
        });
        SceneManager::RegisterScene("Battle", [](engine::Scene&) { GameObject::Create("Arena"); });
    }
    // Declared before the harness so that it is destroyed after it: recorders hold a plain pointer
    // to the journal and may still write to it while the engine shuts down.
    Journal journal;
    EngineHarness harness;
};

TEST_F(SceneTest, SingleLoadReplacesObjectsExceptKeptOnes) {
    GameObject& kept = GameObject::Create("Manager");
    GameObject& keptChild = GameObject::Create("Child", &kept.transform());
    engine::Object::DontDestroyOnLoad(&keptChild);  // keeps its whole root
    // A handle can still be tested after its object is destroyed, which a reference cannot.
    auto dropped = GameObject::Create("Temporary").GetHandle();
    auto camera = GameObject::Find("Main Camera")->GetHandle();

    ASSERT_TRUE(SceneManager::LoadScene("Hall"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");  // applied at the next frame
    harness.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Hall");
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(camera);  // the engine's default camera outlives scene loads
    EXPECT_EQ(engine::Camera::main(), camera->GetComponent<engine::Camera>());
    EXPECT_EQ(GameObject::Find("Manager/Child"), &keptChild);
    EXPECT_EQ(kept.scene()->name(), "DontDestroyOnLoad");
    ASSERT_NE(GameObject::Find("HallRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("HallRoot")->scene(), &SceneManager::GetActiveScene());
    // Take also empties the journal, so the check after the Battle load sees only the teardown
    // lines.
    EXPECT_THAT(journal.Take(),
                ElementsAre("hall.Awake", "hall.OnEnable", "hall.Start", "hall.Update", "hall.LateUpdate"));

    SceneManager::LoadScene("Battle");
    harness.Step();
    EXPECT_THAT(journal.Take(), ElementsAre("hall.OnDisable", "hall.OnDestroy"));
    // Only Battle counts; the DontDestroyOnLoad scene that still holds Manager is left out.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_NE(GameObject::Find("Manager"), nullptr);
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveSceneAndUnloadRemoves) {
    SceneManager::LoadScene("Hall", LoadSceneMode::Additive);
    std::vector<std::string> loaded;
    // Added after the load was requested, yet still called, because the load itself happens in the
    // Step below.
    SceneManager::AddSceneLoadedListener(
        [&](engine::Scene& s, LoadSceneMode) { loaded.push_back(s.name()); });
    harness.Step();
    EXPECT_THAT(loaded, ElementsAre("Hall"));
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
    EXPECT_EQ(GameObject::Find("HallRoot")->scene()->name(), "Hall");

    ASSERT_TRUE(SceneManager::UnloadScene("Hall"));
    harness.Step();
    EXPECT_EQ(GameObject::Find("HallRoot"), nullptr);
    EXPECT_NE(engine::Camera::main(), nullptr);
    EXPECT_FALSE(SceneManager::UnloadScene("Main"));  // the last scene stays
}

TEST_F(SceneTest, ObjectsMadeWhileOldScenesDieLiveInTheNewScene) {
    // Two loaded scenes; the second one's OnDestroy creates an object after the first (the
    // active one) has already been emptied.
    SceneManager::LoadScene("Hall", LoadSceneMode::Additive);
    harness.Step();
    Recorder* hall = GameObject::Find("HallRoot")->GetComponent<Recorder>();
    // The hook fires inside the Step that applies the Battle load, when Main and Hall are both
    // being replaced.
    hall->on["OnDestroy"] = [](Recorder&) { GameObject::Create("Orphan"); };

    SceneManager::LoadScene("Battle");
    harness.Step();
    GameObject* orphan = GameObject::Find("Orphan");
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->scene(), &SceneManager::GetActiveScene());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Battle");
    engine::Object::Destroy(orphan);
    harness.Step();
    EXPECT_EQ(GameObject::Find("Orphan"), nullptr);
}

TEST_F(SceneTest, ObjectsMadeWhileTheActiveSceneUnloadsMoveToAnotherScene) {
    SceneManager::LoadScene("Hall", LoadSceneMode::Additive);
    harness.Step();
    // With Hall active, the object its OnDestroy creates would by default belong to the scene
    // being torn down.
    SceneManager::SetActiveScene(*SceneManager::GetSceneByName("Hall"));
    GameObject::Find("HallRoot")->GetComponent<Recorder>()->on["OnDestroy"] = [](Recorder&) {
        GameObject::Create("Orphan");
    };
    SceneManager::UnloadScene("Hall");
    harness.Step();
    GameObject* orphan = GameObject::Find("Orphan");
    ASSERT_NE(orphan, nullptr);
    // Main is the only scene left, so it takes both the orphan and the active role.
    EXPECT_EQ(orphan->scene()->name(), "Main");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
}

TEST_F(SceneTest, UnknownSceneIsRefused) {
    // The refusal comes back at once, and the Step shows that nothing was queued.
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    harness.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
}

}  // namespace
}  // namespace kestrow::testing
