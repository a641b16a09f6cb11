#!/usr/bin/env python3
"""The look-up check on small planted trees: code that uses its context passes, a planted look-up
of the registry, of a registry-scoped class or of the current engine fails naming its file and
line, and the allow-list takes the registry's only in the shell and the script bridge."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-lookups.py")

CLEAN = {
    "hall/shop/ShopModule.cpp": """
void ShopModule::OnOpen() {
    // Not GameFacade::instance() nor engine::Engine::Current(): comments do not count.
    auto* shop = context().proxy<ShopProxy>();
    auto* tasks = context().tasks();
    gameObject().engine().Frame();
    routine.Current();
    auto list = framework::ListPool<int>::Get();
    net::GameTimer::Of(context().registry()).Reset();
}
""",
    # Registry-scoped classes: their accessors' own definitions are not look-ups.
    "net/clock/GameTimer.h": """
class GameTimer : public framework::Manager<GameTimer> {
public:
    static GameTimer& Instance() { return *CreateInstance(); }
    static GameTimer& Of(framework::RegistryBase& registry) { return *CreateIn(registry); }
};
""",
    "presentation/quality/QualityManager.h": """
class QualityManager : public framework::Singleton<QualityManager> {
    SceneObjectPool::Lease Get();
};
""",
    "app/events/Board.h": """
struct Board final : public framework::Manager<Board> {
    static Board& Get() { return *CreateInstance(); }
};
""",
    "framework/base/Manager.h": """
    static T* instance() noexcept { return RegistryBase::Current() ? nullptr : nullptr; }
""",
    "app/login/LoginProxy.cpp": """
LoginProxy* LoginProxy::instance() {
    return nullptr;
}
""",
    "shell/States.cpp": """
void Enter() { framework::GameFacade::instance()->SendEvent("x"); EventManager::instance(); }
""",
    "app/scripting/LuaHelper.cpp": """
auto* proxy = framework::GameFacade::instance()->GetProxy(name);
""",
    "app/ui/Overlay.cpp": """
Overlay* Overlay::Find() {
    return engine::Engine::TryCurrent() != nullptr ? nullptr : nullptr;
}
""",
    "tools/lookups-allowed.txt": """
# the composition root
shell/States.cpp * the states compose the client
app/scripting/LuaHelper.cpp GameFacade::instance scripts find proxies by name
app/ui/Overlay.cpp Engine::TryCurrent the overlay's static form reaches the running engine's
""",
}

# (what the case plants, file, text, the accessor the failure names)
PLANTED = [
    ("the registry from a screen", "hall/shop/ShopMessageBox.cpp",
     "void F() { auto* p = framework::GameFacade::instance()->GetProxy<ShopProxy>(); }\n",
     "GameFacade::instance"),
    ("a manager", "battle/player/Jump.cpp", "auto* m = JumpTriggerManager::instance();\n",
     "JumpTriggerManager::instance"),
    ("a singleton by its template", "ui/Widget.cpp", "auto* t = framework::Singleton<Tips>::instance();\n",
     "Singleton::instance"),
    ("a shared instance", "net/health/Proxy.cpp", "m_bus = framework::EventManager::sharedInstance();\n",
     "EventManager::sharedInstance"),
    ("the registry slot", "data/base/Face.cpp", "auto* r = framework::RegistryBase::Current();\n",
     "RegistryBase::Current"),
    ("an accessor the shell's entry does not name", "app/scripting/LuaHelper.cpp",
     "auto* bus = framework::EventManager::instance();\n", "EventManager::instance"),
    ("a manager's instance made on first use", "tutorial/Driver.cpp",
     "void F() { request.set_servertime(net::GameTimer::Instance().ServerTime()); }\n", "GameTimer::Instance"),
    ("a service made in the current registry", "presentation/Start.cpp",
     "void F() { QualityManager& quality = QualityManager::CreateInstance(); }\n",
     "QualityManager::CreateInstance"),
    ("a registry service's getter", "app/events/Form.cpp", "auto& board = app::event::Board::Get();\n",
     "Board::Get"),
    ("a payload the registry serves", "hall/shop/Box.cpp", "auto& box = event::MessageBox::Instance();\n",
     "MessageBox::Instance"),
    ("a scoped class's accessor inside its own member", "net/clock/GameTimer.cpp",
     "void GameTimer::Reset() { auto& same = Instance(); }\n", "GameTimer::Instance"),
    ("the current engine", "battle/player/Move.cpp",
     "void F() { gravity = engine::Engine::Current().physics().gravity; }\n", "Engine::Current"),
    ("the current engine, maybe none", "app/ui/Sprites.cpp",
     "void F() { if (engine::Engine::TryCurrent() == nullptr) { return; } }\n", "Engine::TryCurrent"),
]


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "a", encoding="utf-8") as out:
            out.write(text)


def run(root):
    return subprocess.run([sys.executable, CHECKER, "--root", root, "--quiet"], capture_output=True, text=True)


class CheckLookupsTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            result = run(root)
            self.assertEqual(result.returncode, 0, result.stdout)
            self.assertIn("4 look-ups, 4 allowed, 0 failures", result.stdout)

    def test_planted_lookup_fails_with_file_and_line(self):
        for what, path, text, accessor in PLANTED:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                write_tree(root, CLEAN)
                write_tree(root, {path: "\n" + text})
                result = run(root)
                self.assertEqual(result.returncode, 1, result.stdout)
                line = 2 if path != "app/scripting/LuaHelper.cpp" else 4
                self.assertIn(f"{path}:{line}: {accessor}", result.stdout)

    def test_allow_list_takes_only_the_shell_and_the_script_bridge(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            write_tree(root, {
                "hall/shop/ShopModule.cpp": "auto* p = GameFacade::instance();\n",
                "tools/lookups-allowed.txt": "hall/shop/ShopModule.cpp GameFacade::instance screens may not\n",
            })
            result = run(root)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("hall/shop/ShopModule.cpp is outside the shell and the script bridge", result.stdout)
            self.assertIn("hall/shop/ShopModule.cpp:11: GameFacade::instance", result.stdout)

    def test_engine_look_ups_may_be_allowed_below_the_shell_with_a_reason(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            write_tree(root, {
                "battle/player/Move.cpp": "auto g = engine::Engine::Current().physics().gravity;\n",
                "tools/lookups-allowed.txt": "battle/player/Move.cpp Engine::Current the move reads gravity\n",
            })
            result = run(root)
            self.assertEqual(result.returncode, 0, result.stdout)
            # The registry's accessors keep to the shell even beside an engine's.
            write_tree(root, {"tools/lookups-allowed.txt": "battle/player/Move.cpp Engine::Current,Board::Get no\n"})
            result = run(root)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("battle/player/Move.cpp is outside the shell and the script bridge", result.stdout)

    def test_entry_no_look_up_uses_any_more_fails(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            write_tree(root, {"tools/lookups-allowed.txt": "shell/Client.cpp GameFacade::instance the client was rewritten\n"
                                                           "ui/Joystick.cpp Engine::Current its input came from the engine\n"})
            result = run(root)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("shell/Client.cpp GameFacade::instance is allowed but no longer looked up", result.stdout)
            self.assertIn("ui/Joystick.cpp Engine::Current is allowed but no longer looked up", result.stdout)

    def test_entry_without_reason_is_refused(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            write_tree(root, {"tools/lookups-allowed.txt": "shell/Client.cpp GameFacade::instance\n"})
            result = run(root)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("an entry needs a path, accessors and a reason", result.stdout)


if __name__ == "__main__":
    unittest.main()
