// The mailbox's counters and sorted list over 500 mails beside the same reads of an empty
// mailbox; a world chat line into a full channel beside filling one line's record alone.
// Reports the heap allocations per iteration.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "Chat.pb.h"
#include "Mail.pb.h"
#include "data/social/ChatData.h"
#include "framework/pool/ListPool.h"
#include "framework/registry/GameFacade.h"
#include "hall/social/ChatProxy.h"
#include "hall/social/MailProxy.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"

namespace {

using namespace kestrow;

// The engine harness is declared first and so is destroyed last, after the mailbox and the
// registry are gone. With `mails` at 0 the reply stays empty and the same reads run over nothing.
void MailCounters(benchmark::State& state, int mails) {
    kestrow::testing::EngineHarness harness;
    framework::GameFacade::CreateInstance();
    auto mailbox = std::make_shared<hall::MailProxy>();
    message::MailInfoReply reply;
    for (int i = 0; i < mails; ++i) {
        auto* mail = reply.add_mails();
        mail->set_mailid(i + 1);
        // Rewards fall on even indices and unread mails on multiples of three, so the two overlap
        // on multiples of six: of 500 mails 250 are rewards, 167 unread and 84 both. The counters
        // therefore have different answers to find.
        mail->set_mailtype(i % 2 == 0 ? message::Const::REWARD : message::Const::NOTICE);
        mail->set_status(i % 3 == 0 ? message::Const::NOT_READ : message::Const::READ);
        // Scrambles the order so that sorting has work to do: offsets go 0, 919, 838, 757. As 7919
        // and 1000 share no factor, the first 1000 mails have distinct times.
        mail->set_createtime(1'700'000'000'000 + (i * 7919) % 1000);
        mail->set_remaintime(86'400'000);
    }
    mailbox->UpdateData(reply);
    using Pool = framework::ListPool<std::shared_ptr<const data::MailData>>;
    // The list type of the pool has to match what GetAllSorted hands out, or the warm list goes
    // back to a different pool.
    Pool::Release(mailbox->GetAllSorted());  // warm: the pooled list has grown
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mailbox->totalMailCount());
        benchmark::DoNotOptimize(mailbox->notReadMailCount());
        benchmark::DoNotOptimize(mailbox->notReceiveRewardMailCount());
        benchmark::DoNotOptimize(mailbox->existOverdueMail());
        auto sorted = mailbox->GetAllSorted();
        benchmark::DoNotOptimize(sorted->data());
        // Handing the list back lets the next iteration reuse its storage; `sorted` is moved from
        // and must not be read afterwards.
        Pool::Release(std::move(sorted));
    }
    state.counters["allocs"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    mailbox.reset();
    framework::GameFacade::DestroyInstance();
}

void BM_MailCounters(benchmark::State& state) {
    MailCounters(state, 500);
}
BENCHMARK(BM_MailCounters);

void BM_MailCountersEmptyBaseline(benchmark::State& state) {
    MailCounters(state, 0);
}
BENCHMARK(BM_MailCountersEmptyBaseline);

// The name and the content are longer than the buffer std::string keeps inside itself, so a copy
// into a fresh record has to allocate while one into a grown record need not.
message::ChatReply WorldLine() {
    message::ChatReply reply;
    reply.set_channel(message::Const::WorldChat);
    auto* info = reply.mutable_chatinfo();
    info->mutable_sender()->set_senderuid(42);
    info->mutable_sender()->set_sendername("A player with a long enough name");
    info->mutable_sender()->set_gsaddress("gameserver-eu-west-1.example:7001");
    info->set_content("A world line long enough to live on the heap, as most lines do");
    return reply;
}

void BM_ChatReceive(benchmark::State& state) {
    kestrow::testing::EngineHarness harness;
    framework::GameFacade::CreateInstance();
    auto chat = std::make_shared<hall::ChatProxy>();
    const message::ChatReply line = WorldLine();
    // The `<=` sends one line more than kMaxMessages, so the first line to arrive at a full
    // channel is already handled before counting starts.
    for (std::size_t i = 0; i <= data::WorldChatData::kMaxMessages; ++i) {
        chat->OnChatReply(line);  // full, and every line's storage grown
    }
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        chat->OnChatReply(line);
    }
    state.counters["allocs"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    // The local reference is dropped before the registry is destroyed, so the proxy does not
    // outlive it through this pointer.
    chat.reset();
    framework::GameFacade::DestroyInstance();
}
BENCHMARK(BM_ChatReceive);

void BM_ChatLineRecordBaseline(benchmark::State& state) {
    const message::ChatReply line = WorldLine();
    data::ChatMessageData record;
    // This first fill grows the record's strings outside the count; the loop then writes the same
    // text into the same record.
    record.SetData(line.chatinfo());
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        record.SetData(line.chatinfo());
        // Makes the filled text count as used, so the optimiser cannot drop the fill.
        benchmark::DoNotOptimize(record.content.data());
    }
    state.counters["allocs"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ChatLineRecordBaseline);

}  // namespace
