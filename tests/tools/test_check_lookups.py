#!/usr/bin/env python3
"""The look-up check on small planted trees: code that uses its context passes, a planted look-up
of the registry or of a singleton fails naming its file and line, and the allow-list takes only
the shell and the script bridge."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-lookups.py")

CLEAN = {
    "hall/shop/ShopModule.cpp": """
void ShopModule::OnOpen() {
    // Not GameFacade::instance(): comments do not count.
    auto* shop = context().proxy<ShopProxy>();
    auto* tasks = context().tasks();
    engine::Engine::Current().Frame();
    routine.Current();
}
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
    "tools/lookups-allowed.txt": """
# the composition root
shell/States.cpp * the states compose the client
app/scripting/LuaHelper.cpp GameFacade::instance scripts find proxies by name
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
            self.assertIn("3 look-ups, 3 allowed, 0 failures", result.stdout)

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
            self.assertIn("hall/shop/ShopModule.cpp:9: GameFacade::instance", result.stdout)

    def test_entry_no_look_up_uses_any_more_fails(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            write_tree(root, {"tools/lookups-allowed.txt": "shell/Client.cpp GameFacade::instance the client was rewritten\n"})
            result = run(root)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("shell/Client.cpp GameFacade::instance is allowed but no longer looked up", result.stdout)

    def test_entry_without_reason_is_refused(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            write_tree(root, {"tools/lookups-allowed.txt": "shell/Client.cpp GameFacade::instance\n"})
            result = run(root)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("an entry needs a path, accessors and a reason", result.stdout)


if __name__ == "__main__":
    unittest.main()
