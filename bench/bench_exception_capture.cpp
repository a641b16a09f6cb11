// One exception through capture: recorded, printed as its log line, made into an exception tag
// and serialised as the batch that carries it; beside the bare record and serialise of the same
// record as the baseline.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "Common.pb.h"
#include "diagnostics/UserLogRecords.h"
#include "framework/log/LogComponent.h"
#include "framework/text/Format.h"
#include "protocol/MessageNamespace.h"
#include "tests/support/CountingAllocator.h"

namespace {

using namespace kestrow;

// Measures the time and heap allocations of turning one fixed exception record into log text and
// request bytes, against building the record and its extra text alone. Record feeds both
// benchmarks from the two strings below, which exist before counting starts. In the capture the
// same record goes two ways: through the log formatter, and through a tag in a client action
// request that is then serialised. The difference between the two results is the cost of
// formatting and batching.
const std::string kMessage = "Exception For Test, Ignore this.";
const std::string kStack = std::string(40, 'f') + "\n  at kestrow::app::ModuleTest::CheckKey()\n" +
                           "  at kestrow::engine::detail::World::Call\n";

app::userlog::ExceptionLog Record() {
    app::userlog::ExceptionLog log;
    log.message = app::userlog::FieldText(kMessage);
    log.stackTrace = app::userlog::FieldText(kStack);
    log.exceptionTime = 1'700'000'000;
    return log;
}

void BM_ExceptionRecordBaseline(benchmark::State& state) {
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(app::userlog::ToExtra(Record()));
    }
    state.counters["allocs"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ExceptionRecordBaseline);

void BM_ExceptionCapture(benchmark::State& state) {
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        // Built once and read by both the log line and the tag, so the record costs the same here
        // as in the baseline.
        const app::userlog::ExceptionLog record = Record();
        const framework::FormatArg args[] = {record.message, record.stackTrace};
        std::string line = framework::LogComponent::GetLogString(framework::ELogLevel::Exception, {},
                                                                 "Exception : {0} \n {1}", args);
        benchmark::DoNotOptimize(line);
        message::ClientActionTagRequest request;
        // The request owns the tag, so the pointer is good only while the request lives, here to
        // the end of the iteration.
        auto* tag = request.add_tags();
        tag->set_actiontype(message::Const::exception);
        tag->set_extra(app::userlog::ToExtra(record));
        // A fresh string in each iteration, so its growth counts as part of serialising.
        std::string bytes;
        request.SerializeToString(&bytes);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["allocs"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ExceptionCapture);

}  // namespace
