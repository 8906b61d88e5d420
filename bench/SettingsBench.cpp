// SPDX-License-Identifier: GPL-3.0-or-later
// One key read and one key write in a settings file of 1,000 keys, as the programs do them:
// every operation goes to the disk, and a write includes its flush.
#include "core/SettingsFile.h"
#include "tests/support/Files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class ThousandKeys : public benchmark::Fixture
{
public:
    void SetUp(const benchmark::State&) override
    {
        m_dir = tavrix::test::makeTempFolder("tavrix-bench");
        m_path = m_dir + "tavrix.ini";
        std::ofstream out(m_path, std::ios::binary);
        out << "[Settings]\r\n";
        for (int i = 0; i < 1000; ++i)
            out << "Key" << i << "=Value number " << i << "\r\n";
    }
    void TearDown(const benchmark::State&) override { std::filesystem::remove_all(m_dir); }

protected:
    std::string m_dir;
    std::string m_path;
};

BENCHMARK_DEFINE_F(ThousandKeys, ReadKey)(benchmark::State& state)
{
    const tavrix::SettingsFile file(m_path);
    for (auto _ : state)
        benchmark::DoNotOptimize(file.readString("Settings", "Key500", ""));
}
BENCHMARK_REGISTER_F(ThousandKeys, ReadKey)->Unit(benchmark::kMicrosecond);

BENCHMARK_DEFINE_F(ThousandKeys, ReadIntegerLastKey)(benchmark::State& state)
{
    const tavrix::SettingsFile file(m_path);
    for (auto _ : state)
        benchmark::DoNotOptimize(file.readInteger("Settings", "Key999", 0));
}
BENCHMARK_REGISTER_F(ThousandKeys, ReadIntegerLastKey)->Unit(benchmark::kMicrosecond);

BENCHMARK_DEFINE_F(ThousandKeys, WriteKey)(benchmark::State& state)
{
    tavrix::SettingsFile file(m_path);
    int n = 0;
    for (auto _ : state)
        file.writeInteger("Settings", "Key500", ++n);
}
BENCHMARK_REGISTER_F(ThousandKeys, WriteKey)->Unit(benchmark::kMillisecond);

} // namespace
