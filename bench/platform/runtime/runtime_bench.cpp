// InStr, Mid and the 1252 decoder on a few megabytes of module text.
#include <runtime/strings.h>
#include <runtime/textcodec.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int kMegabytes = 4;

QByteArray moduleBytes()
{
    const QByteArray line = "    If Mid$(sLine, i, 1) = Chr$(34) Then bInString = Not bInString ' caf\xE9\r\n";
    QByteArray bytes;
    bytes.reserve(kMegabytes * 1024 * 1024);
    while (bytes.size() < kMegabytes * 1024 * 1024)
        bytes += line;
    return bytes;
}

void decode1252(benchmark::State &state)
{
    const QByteArray bytes = moduleBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::decode1252(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(decode1252)->Unit(benchmark::kMillisecond);

void encode1252(benchmark::State &state)
{
    const QString text = vb::decode1252(moduleBytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::encode1252(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(encode1252)->Unit(benchmark::kMillisecond);

// Every hit of a word through the whole text, as a search loop does.
void inStrLoop(benchmark::State &state)
{
    const QString text = vb::decode1252(moduleBytes());
    const vb::Compare compare = state.range(0) ? vb::Compare::Text : vb::Compare::Binary;
    for (auto _ : state) {
        int hits = 0;
        for (int pos = vb::InStr(1, text, "bInString", compare); pos > 0;
             pos = vb::InStr(pos + 1, text, "bInString", compare))
            ++hits;
        benchmark::DoNotOptimize(hits);
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(inStrLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Character by character, as VB code scans a line.
void midCharacterScan(benchmark::State &state)
{
    const QString text = vb::decode1252(moduleBytes().left(1024 * 1024));
    for (auto _ : state) {
        int quotes = 0;
        const int n = vb::Len(text);
        for (int i = 1; i <= n; ++i) {
            if (vb::Mid(text, i, 1) == u"\"")
                ++quotes;
        }
        benchmark::DoNotOptimize(quotes);
    }
    state.SetItemsProcessed(state.iterations() * text.size());
}
BENCHMARK(midCharacterScan)->Unit(benchmark::kMillisecond);

void midSlices(benchmark::State &state)
{
    const QString text = vb::decode1252(moduleBytes());
    for (auto _ : state) {
        qsizetype total = 0;
        for (int i = 1; i < text.size(); i += 80)
            total += vb::Mid(text, i, 40).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(midSlices)->Unit(benchmark::kMillisecond);

} // namespace
