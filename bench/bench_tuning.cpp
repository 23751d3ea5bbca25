// Reading a tuning value the way the hole's ring does every physics step (DebugField::GetValue: one
// lookup of the title text in the class-wide table), against a bare lookup in a map of the same size
// with the key already at hand, so the ratio shows what going through the field and its label adds.

#include <benchmark/benchmark.h>

#include "support/BenchMain.h"

#include <map>
#include <string>

#include "app/RegisterTypes.h"
#include "debug/DebugField.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace {

const char* const kTitles[] = {"Hole speed",         "Hold speed",     "Hole size",
                               "Ease in (s)",        "Obstacle speed", "Train speed",
                               "Train interval (s)", "Train cars",     "Ring turn (deg)"};

void BM_DebugFieldGetValue(benchmark::State& state) {
    hole_app::RegisterAllTypes();
    hole::Engine engine;
    DebugField::values.clear();
    for (const char* title : kTitles) DebugField::values[title] = 1.0f;
    hole::SceneObject* object = engine.CreateObject("Ring turn");
    hole::Text* label = engine.CreateObject("Title", &object->transform())->AddComponent<hole::Text>();
    label->text = "Ring turn (deg)";
    hole::InputField* input =
        engine.CreateObject("Value", &object->transform())->AddComponent<hole::InputField>();
    DebugField* field = object->AddComponent<DebugField>();
    field->TitleText = label;
    field->ValueText = input;
    for (auto _ : state) benchmark::DoNotOptimize(field->GetValue());
    DebugField::values.clear();
}
BENCHMARK(BM_DebugFieldGetValue);

void BM_RawMapLookup(benchmark::State& state) {
    std::map<std::string, float> values;
    for (const char* title : kTitles) values[title] = 1.0f;
    const std::string key = "Ring turn (deg)";
    for (auto _ : state) benchmark::DoNotOptimize(values.find(key)->second);
}
BENCHMARK(BM_RawMapLookup);

}  // namespace

HOLE_BENCHMARK_MAIN()
