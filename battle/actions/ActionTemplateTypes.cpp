/*
 * Registers two component classes with the template type table, tying each field's text key to a
 * pointer to the member it stands for. The function only adds entries to the table it is given and
 * keeps no state of its own.
 */
#include "battle/actions/ActionTemplateTypes.h"

#include "battle/actions/InfraredBehaviour.h"
#include "battle/actions/RagdollBehaviour.h"

namespace kestrow::battle {

void RegisterActionTemplateTypes(engine::templates::TemplateTypes& types) {
    // Each key is plain text that the compiler does not compare with the member beside it, so
    // swapping two members of the same type, such as LThigh and RThigh, would still build.
    types.Add<RagdollBehaviour>("RagdollBehaviour")
        .Field("timeScale", &RagdollBehaviour::timeScale)
        .Field("forceType", &RagdollBehaviour::forceType)
        .Field("rigidbodyDrag", &RagdollBehaviour::rigidbodyDrag)
        .Field("rigidbodyAngularDrag", &RagdollBehaviour::rigidbodyAngularDrag)
        .Field("headShotRatio", &RagdollBehaviour::headShotRatio)
        .Field("allbackRatio", &RagdollBehaviour::allbackRatio)
        .Field("explosiveRatio", &RagdollBehaviour::explosiveRatio)
        .Field("Pelvis", &RagdollBehaviour::Pelvis)
        .Field("LThigh", &RagdollBehaviour::LThigh)
        .Field("RThigh", &RagdollBehaviour::RThigh)
        .Field("LCalf", &RagdollBehaviour::LCalf)
        .Field("RCalf", &RagdollBehaviour::RCalf)
        .Field("Neck", &RagdollBehaviour::Neck)
        .Field("Head", &RagdollBehaviour::Head)
        .Field("LUpperArm", &RagdollBehaviour::LUpperArm)
        .Field("RUpperArm", &RagdollBehaviour::RUpperArm)
        .Field("LForearm", &RagdollBehaviour::LForearm)
        .Field("RForearm", &RagdollBehaviour::RForearm);
    // The keys repeat the member names exactly, m_aniDir with its prefix included. Renaming a
    // member in C++ does not change its key.
    types.Add<InfraredBehaviour>("InfraredBehaviour")
        .Field("scrollSpeed", &InfraredBehaviour::scrollSpeed)
        .Field("pulseSpeed", &InfraredBehaviour::pulseSpeed)
        .Field("noiseSize", &InfraredBehaviour::noiseSize)
        .Field("maxWidth", &InfraredBehaviour::maxWidth)
        .Field("minWidth", &InfraredBehaviour::minWidth)
        .Field("widthFator", &InfraredBehaviour::widthFator)
        .Field("m_aniDir", &InfraredBehaviour::m_aniDir)
        .Field("startOnLocalGun", &InfraredBehaviour::startOnLocalGun);
}

}  // namespace kestrow::battle
