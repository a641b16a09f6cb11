#!/usr/bin/env python3
"""The patch-slot check on small planted trees: a clean tree passes, and each planted fault fails
with a line that names the class and the member."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-patch-slots.py")

# Every rule in one tree that must pass.
CLEAN = {
    "app/shop/ShopProxy.h": """
#pragma once
namespace kestrow::app {
class ShopProxy : public Proxy {
public:
    static constexpr int kPages = 3;
    explicit ShopProxy(int page) : m_page{page} { KESTROW_PATCHABLE_CONSTRUCTOR(ShopProxy, page); }
    ShopProxy(const ShopProxy& other) = default;
    ~ShopProxy() override;
    int page() const { KESTROW_PATCHABLE(ShopProxy, page); return m_page; }
    int Price(int goods) const;
    int Price(const std::string& name) const;
    static int Twice(int value);
    static int Scale(int value);
    static float Scale(float value);
    std::function<void(int)> onBought;
    template <class T> T As() const { return T(); }
    virtual void Hook() = 0;
    KESTROW_BASE_CALL(Proxy, OnInit)
    // The socket callbacks. unpatchable: they run on socket threads.
    void OnReceived(int bytes);
    void OnSent(int bytes);

    void OnInit() override;
private:
    int Hidden();
    int m_page;
};
}  // namespace kestrow::app
""",
    "app/shop/ShopProxy.cpp": """
#include "app/shop/ShopProxy.h"
namespace kestrow::app {
namespace {
class HelperView {
public:
    void Draw();
};
}  // namespace
int ShopProxy::Price(int goods) const {
    KESTROW_PATCHABLE_OVERLOAD(ShopProxy, static_cast<int (ShopProxy::*)(int) const>(&ShopProxy::Price),
                               "Price", goods);
    return goods;
}
int ShopProxy::Price(const std::string& name) const {
    KESTROW_PATCHABLE_OVERLOAD(ShopProxy,
        static_cast<int (ShopProxy::*)(const std::string&) const>(&ShopProxy::Price), "PriceOf", name);
    return 1;
}
int ShopProxy::Twice(int value) { KESTROW_PATCHABLE_STATIC(ShopProxy, Twice, value); return value * 2; }
int ShopProxy::Scale(int value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(ShopProxy, static_cast<int (*)(int)>(&ShopProxy::Scale), "Scale", value);
    return value;
}
float ShopProxy::Scale(float value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(ShopProxy, static_cast<float (*)(float)>(&ShopProxy::Scale),
                                      "ScaleFloat", value);
    return value;
}
void ShopProxy::OnInit() { KESTROW_PATCHABLE(ShopProxy, OnInit); }
}  // namespace kestrow::app
""",
    # Moved to a folder no list names: still found by its name.
    "diagnostics/ReportView.h": """
namespace kestrow::diagnostics {
// unpatchable: the report screen's own cache.
class CacheView {
public:
    void Drop();
};
class ReportView {
public:
    void Show() { KESTROW_PATCHABLE(ReportView, Show); }
};
}
""",
    "ui/Text.h": "namespace kestrow::ui { class Text { public: void Set(int v); }; }",
    "ui/Button.h": "namespace kestrow::ui { class Button { public: void Click() { KESTROW_PATCHABLE(Button, Click); } }; }",
    "data/ProfessionData.h": """
namespace kestrow::data {
class ProfessionData { public: int Level() const { KESTROW_PATCHABLE(ProfessionData, Level); return 1; } };
}
""",
    "data/battle/ProfessionData.h": """
namespace kestrow::data::battle {
class ProfessionData { public: int Level() const { return 1; } };
}
""",
    "framework/registry/ProxyBase.h": "namespace kestrow::framework { class ProxyBase { public: void Update(); }; }",
    # Overrides: of a base with a body (a companion), of a pure one (none needed).
    "framework/registry/MediatorBase.h": """
namespace kestrow::framework {
class MediatorBase {
public:
    virtual bool IsReady() const { return true; }
    virtual int Order(int slot) const = 0;
};
}
""",
    "app/shop/ShopModule.h": """
namespace kestrow::app {
class ShopModule : public framework::MediatorBase {
public:
    bool IsReady() const override { KESTROW_PATCHABLE(ShopModule, IsReady); return false; }
    KESTROW_BASE_CALL(framework::MediatorBase, IsReady)
    int Order(int slot) const override { KESTROW_PATCHABLE(ShopModule, Order, slot); return slot; }
};
}
""",
    # A hall cell is a UI kit class: it has slots.
    "app/modules/View.h": "namespace kestrow::app { class EventHandleItem { public: void OnEvent(); }; }",
    "hall/shop/ShopGoodsItem.h": """
namespace kestrow::hall {
class ShopGoodsItem final : public engine::Cloneable<ShopGoodsItem, app::EventHandleItem> {
public:
    void SetData(int goods) { KESTROW_PATCHABLE(ShopGoodsItem, SetData, goods); }
};
}
""",
    "app/modules/LuaModule.h": "namespace kestrow::app { class LuaMediator { public: void OnOpen(); }; }",
}

# Each planted fault: the files it adds or replaces, and what the failure line must name.
FAULTS = [
    ("a public member without a slot",
     {"app/login/LoginProxy.h": "namespace kestrow::app { class LoginProxy { public: void Login() {} }; }"},
     "kestrow::app::LoginProxy: public member Login has no patch slot"),
    ("a constructor without a slot",
     {"app/net/PingModule.h": "namespace kestrow::app { class PingModule { public: PingModule() = default; }; }"},
     "kestrow::app::PingModule: constructor has no patch slot"),
    ("one of two overloads without a slot",
     {"app/shop/ShopProxy.cpp": CLEAN["app/shop/ShopProxy.cpp"].replace(
         'KESTROW_PATCHABLE_OVERLOAD(ShopProxy,\n        static_cast<int (ShopProxy::*)(const std::string&) const>'
         '(&ShopProxy::Price), "PriceOf", name);', "")},
     "public member Price has no patch slot (1 of 2 overloads have one)"),
    ("a UI kit class without a slot",
     {"app/ui/Slider.h": "namespace kestrow::app::ui { class Slider { public: float value() const; }; }"},
     "kestrow::app::ui::Slider: public member value has no patch slot"),
    ("the hall's profession data without a slot",
     {"data/ProfessionData.h": "namespace kestrow::data { class ProfessionData { public: int Level() const; }; }"},
     "kestrow::data::ProfessionData: public member Level has no patch slot"),
    ("an account class without a slot",
     {"app/account/Accounts.h": "namespace kestrow::app { class FacebookAccount { public: void Login(); }; }"},
     "kestrow::app::FacebookAccount: public member Login has no patch slot"),
    ("an override of a base with a body without its companion",
     {"app/shop/ShopModule.h": CLEAN["app/shop/ShopModule.h"].replace(
         "KESTROW_BASE_CALL(framework::MediatorBase, IsReady)", "")},
     "kestrow::app::ShopModule: override IsReady has no base-call companion"),
    ("a hall cell without a slot",
     {"hall/shop/ShopMessageBox.h": """
namespace kestrow::hall {
class ShopMessageBox final : public engine::Cloneable<ShopMessageBox, app::EventHandleItem> {
public:
    void Show(int goods);
};
}
"""},
     "kestrow::hall::ShopMessageBox: public member Show has no patch slot"),
    ("a slot on a framework class",
     {"framework/registry/ProxyBase.h":
      "namespace kestrow::framework { class ProxyBase { public: void Update() { KESTROW_PATCHABLE(ProxyBase, Update); } }; }"},
     "kestrow::framework::ProxyBase must run its own bodies, yet Update has a patch slot"),
    ("a slot on the Lua mediator",
     {"app/modules/LuaModule.cpp":
      "namespace kestrow::app { void LuaMediator::OnOpen() { KESTROW_PATCHABLE(LuaMediator, OnOpen); } }"},
     "kestrow::app::LuaMediator must run its own bodies, yet OnOpen has a patch slot"),
    ("a slot on the battle's profession data",
     {"data/battle/ProfessionData.h": """
namespace kestrow::data::battle {
class ProfessionData { public: int Level() const { KESTROW_PATCHABLE(ProfessionData, Level); return 1; } };
}
"""},
     "kestrow::data::battle::ProfessionData must run its own bodies, yet Level has a patch slot"),
    ("a slot on the UI kit's Text",
     {"ui/Text.h": "namespace kestrow::ui { class Text { public: void Set(int v) { KESTROW_PATCHABLE(Text, Set, v); } }; }"},
     "kestrow::ui::Text must run its own bodies"),
    ("a slot on a class marked unpatchable",
     {"diagnostics/Cache.cpp":
      "namespace kestrow::diagnostics { void CacheView::Drop() { KESTROW_PATCHABLE(CacheView, Drop); } }"},
     "kestrow::diagnostics::CacheView must run its own bodies"),
]


def run(files, *args):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.write(text)
        done = subprocess.run([sys.executable, CHECKER, root, *args], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


class PatchSlotCheck(unittest.TestCase):
    def test_clean_tree_passes(self):
        code, output = run(CLEAN)
        self.assertEqual(code, 0, output)

    def test_planted_faults_fail(self):
        for what, planted, expected in FAULTS:
            with self.subTest(what):
                code, output = run({**CLEAN, **planted})
                self.assertEqual(code, 1, output)
                self.assertIn(expected, output)
                self.assertEqual(len([line for line in output.splitlines() if ": " in line
                                      and "check-patch-slots" not in line]), 1, output)

    def test_lists_the_patchable_classes(self):
        code, output = run(CLEAN, "--list")
        self.assertEqual(code, 0, output)
        names = [word for word in output.split() if not word.startswith("(")]
        self.assertEqual(names, ["kestrow::app::ShopModule", "kestrow::app::ShopProxy", "kestrow::data::ProfessionData",
                                 "kestrow::diagnostics::ReportView", "kestrow::hall::ShopGoodsItem",
                                 "kestrow::ui::Button"])

    def test_the_whole_tree_passes(self):
        done = subprocess.run([sys.executable, CHECKER], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

if __name__ == "__main__":
    unittest.main()
