// Micro-benchmarks of the runtime library: lookups by key in arrays, the list form used as a
// queue, text search and appending, loading files with one large read, and sorting.
//
// Each family runs over several sizes and fits a complexity, so that the figures show how the
// cost grows: lookups and pushes should stay flat per operation (O(1) on average), a dictionary
// built by at(key) should grow linearly, and loading should track a plain fgets loop.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "runtime/array.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace {

// The keys "w0", "w1", … in a shuffled order, as words of a page come.
std::vector<text> words(int64_t count) {
  std::vector<text> keys;
  keys.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) keys.push_back(text("w") + text(static_cast<int32_t>(i)));
  std::shuffle(keys.begin(), keys.end(), std::mt19937(1));
  return keys;
}

array dictionary(const std::vector<text>& keys) {
  array counts;
  for (const text& key : keys) counts.at(key) += 1;
  return counts;
}

// A dictionary of N keys built by at(key) += 1, the way word counts are built.
void BM_DictionaryBuildByAt(benchmark::State& state) {
  const std::vector<text> keys = words(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(dictionary(keys));
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DictionaryBuildByAt)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// One get(key) in a dictionary of N keys.
void BM_GetByKey(benchmark::State& state) {
  const std::vector<text> keys = words(state.range(0));
  const array counts = dictionary(keys);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(counts.get(keys[i]));
    if (++i == keys.size()) i = 0;
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GetByKey)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity();

// One at(key) = value on an existing key of a dictionary of N keys.
void BM_AtExistingKey(benchmark::State& state) {
  const std::vector<text> keys = words(state.range(0));
  array counts = dictionary(keys);
  size_t i = 0;
  for (auto _ : state) {
    counts.at(keys[i]) = 2;
    if (++i == keys.size()) i = 0;
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AtExistingKey)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity();

// One set(key, value) on an existing key of a dictionary of N keys.
void BM_SetByKey(benchmark::State& state) {
  const std::vector<text> keys = words(state.range(0));
  array counts = dictionary(keys);
  const dyn value("content");
  size_t i = 0;
  for (auto _ : state) {
    counts.set(keys[i], value);
    if (++i == keys.size()) i = 0;
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SetByKey)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity();

// N pushes of a pair with a new key.
void BM_PushPair(benchmark::State& state) {
  const std::vector<text> keys = words(state.range(0));
  for (auto _ : state) {
    array settings;
    for (const text& key : keys) settings.push(dyn(tal_pair(key.chars(), dyn(1))));
    benchmark::DoNotOptimize(settings);
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PushPair)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// get(i) in a list of N entries.
void BM_GetByIndex(benchmark::State& state) {
  array list;
  for (int64_t i = 0; i < state.range(0); ++i) list.push(text("line\n"));
  const int32_t n = static_cast<int32_t>(state.range(0));
  int32_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(list.get(i));
    if (++i == n) i = 0;
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GetByIndex)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity();

// N pushes then N shifts of a list: the queue of a crawl.
void BM_QueuePushShift(benchmark::State& state) {
  const dyn page("news/page.html");
  for (auto _ : state) {
    array queue;
    for (int64_t i = 0; i < state.range(0); ++i) queue.push(page);
    while (queue.size() > 0) benchmark::DoNotOptimize(queue.shift());
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_QueuePushShift)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// A page-like haystack of N bytes: tags and words, with the needle only at the very end.
text page_text(int64_t bytes, const char* tail) {
  const std::string chunk = "<p class=\"body\">Walk by the river to the Chalk valley, ";
  std::string page;
  while (static_cast<int64_t>(page.size()) < bytes) page += chunk;
  page.resize(static_cast<size_t>(bytes));
  return text(page + tail);
}

void BM_FindInPage(benchmark::State& state) {
  const text page = page_text(state.range(0), "</head>");
  for (auto _ : state) benchmark::DoNotOptimize(page.find("</head>"));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindInPage)->RangeMultiplier(16)->Range(4096, 4 << 20);

void BM_FindNocaseInPage(benchmark::State& state) {
  const text page = page_text(state.range(0), "</HEAD>");
  for (auto _ : state) benchmark::DoNotOptimize(page.find_nocase("</head>"));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindNocaseInPage)->RangeMultiplier(16)->Range(4096, 4 << 20);

// A word needle whose first letter is frequent in the page in one case and absent in the other.
void BM_FindNocaseWordInPage(benchmark::State& state) {
  const text page = page_text(state.range(0), "View");
  for (auto _ : state) benchmark::DoNotOptimize(page.find_nocase("view"));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindNocaseWordInPage)->RangeMultiplier(16)->Range(4096, 4 << 20)->Complexity();

// The worst case of a search that tries each position: a long run of the needle's first bytes.
// The cost grows with the haystack times the needle's length (65 here), not with its square.
text repetitive(int64_t bytes) {
  return text(std::string(static_cast<size_t>(bytes), 'a'));
}
const text kRepetitiveNeedle(std::string(64, 'a') + "b");

void BM_FindRepetitive(benchmark::State& state) {
  const text hay = repetitive(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(hay.find(kRepetitiveNeedle));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindRepetitive)->RangeMultiplier(16)->Range(4096, 1 << 20)->Complexity();

void BM_FindNocaseRepetitive(benchmark::State& state) {
  const text hay = repetitive(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(hay.find_nocase(kRepetitiveNeedle));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindNocaseRepetitive)->RangeMultiplier(16)->Range(4096, 1 << 20)->Complexity();

// Building a text of N bytes by += of short pieces.
void BM_AppendPieces(benchmark::State& state) {
  const text piece("word ");
  for (auto _ : state) {
    text result;
    for (int64_t i = 0; i < state.range(0) / piece.length(); ++i) result += piece;
    benchmark::DoNotOptimize(result);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendPieces)->RangeMultiplier(16)->Range(4096, 16 << 20)->Complexity();

// A temporary file of `bytes` bytes in lines of about 80 characters, removed at the end.
class LineFile {
 public:
  explicit LineFile(int64_t bytes) {
    char name[] = "/tmp/runtime_bench.XXXXXX";
    int fd = ::mkstemp(name);
    path_ = name;
    std::string content;
    const std::string line(79, 'x');
    while (static_cast<int64_t>(content.size()) < bytes) content += line + "\n";
    if (fd >= 0) {
      benchmark::DoNotOptimize(::write(fd, content.data(), content.size()));
      ::close(fd);
    }
  }
  ~LineFile() { std::remove(path_.c_str()); }
  const char* path() const { return path_.c_str(); }

 private:
  std::string path_;
};

void BM_ArrayLoad(benchmark::State& state) {
  const LineFile file(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(load_lines(file.path()));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ArrayLoad)
    ->RangeMultiplier(16)
    ->Range(64 << 10, 16 << 20)
    ->Unit(benchmark::kMillisecond);

// The same lines read by a loop of fgets, for comparison.
void BM_FgetsLoopLoad(benchmark::State& state) {
  const LineFile file(state.range(0));
  std::vector<char> buffer(65536);
  for (auto _ : state) {
    array lines;
    if (std::FILE* f = std::fopen(file.path(), "r")) {
      while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), f))
        lines.push(text(buffer.data()));
      std::fclose(f);
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FgetsLoopLoad)
    ->RangeMultiplier(16)
    ->Range(64 << 10, 16 << 20)
    ->Unit(benchmark::kMillisecond);

// Sorting N word counts with many equal values, as the keyword list does.
void BM_SortWordCounts(benchmark::State& state) {
  const std::vector<text> keys = words(state.range(0));
  std::mt19937 random(2);
  array counts;
  for (const text& key : keys) counts.at(key) = static_cast<int32_t>(random() % 20);
  for (auto _ : state) {
    array copy(counts);
    copy.sort();
    benchmark::DoNotOptimize(copy);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortWordCounts)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
