#pragma once
// A graphic that shows a sprite by name: while enabled it holds one reference of its sprite at
// the sprite atlas service (index 0), hides its graphic while the request is outstanding, and
// gives the reference back when disabled or when the name changes. Subclasses supply the graphic.

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/ui/GraphicAssets.h"

namespace kestrow::app {

class SpriteProxy;

class SpritePoolBase : public engine::Component {
public:
    SpritePoolBase();

    const std::string& spriteName() const;
    const std::string& spriteGUID() const;
    bool isStarted() const;

    virtual void DisableComponent();
    virtual void SetSpriteForEditor();
    // Requests the current name (the stored native-size flag travels with it).
    virtual void SetSprite(bool isSetNativeSize);
    virtual void GetComponent();
    virtual bool IsComponentAvailable(bool checkSprite);
    virtual std::string GetComponentSpriteName();

    // Shows the named sprite; the same name and flag again costs a comparison only.
    void SetSprite(const std::string& spriteName, bool isSetNativeSize);
    void SetSpriteByGUID(const std::string& guid, bool isSetNativeSize);
    void RemoveSprite();
    // Whether `sprites` holds the sprite (false for no service).
    static bool CanPool(const SpriteProxy* sprites, const std::string& spriteName);
    void UpdateSpriteGUIDByName();

    std::string m_spriteGUID;  // set on the template

protected:
    virtual void _OnSetSprite(const engine::ui::SpritePtr& spr) = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    bool m_isSetNativeSize = false;

private:
    SpriteProxy* Sprites() const;

    std::function<void(const engine::ui::SpritePtr&)> OnSetSprite;
    std::string m_spriteName;
    bool m_isStarted = false;
    // Whether the service counts a reference of m_spriteName for this component; a copy holds none.
    bool m_holdsReference = false;
};

}  // namespace kestrow::app
