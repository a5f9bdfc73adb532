// wave_out PUBLICATION FROM TO LOOPS: plays the WAVE resource of
// wave_sound.vrs through the sound manager and the system's wave output
// device, from FROM to TO ms (-1: the end) and LOOPS more times, and ends
// once the play has finished: 0 then, 2 when the play did not start, 3 when
// it did not finish within 20 s.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "core/app/VRSClock.h"
#include "core/app/VRSUpdateController.h"
#include "core/resources/VRSInternalResourceIdentifier.h"
#include "media/VRSResourceWaveSource.h"
#include "presentation/sound/VRSSoundManager.h"
#include "tests/support/TestResources.h"
#include "tests/support/fixtures/Fixtures.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: wave_out PUBLICATION FROM TO LOOPS\n");
        return 1;
    }
    TestResourcePlayer player;
    player.UsePublication(argv[1]);
    TestResourceManager& resources = player.InstallResourceManager(1 << 24);
    const uint32_t resource =
        resources.AddInternal(VRSInternalResourceIdentifier{WaveSoundSlot, VRSResourceManager::WaveSound}, 0, 0, 0);
    VRSSoundManager manager;
    int32_t playNumber = -1;
    auto* source = new VRSResourceWaveSource(resources, resource);
    const int32_t duration = manager.PlayWaveObject(source, playNumber, nullptr, std::atoi(argv[4]),
                                                    uint32_t(std::atol(argv[2])), uint32_t(std::atol(argv[3])));
    if (duration == 0) {
        delete source;
        std::fprintf(stderr, "wave_out: the play did not start\n");
        return 2;
    }
    std::printf("wave_out: playing for %ld ms\n", long(duration));
    const uint32_t start = VRSClock::Read();
    while (manager.WavePosition(nullptr) != -2) {
        if (VRSClock::Read() - start > 20000) {
            std::fprintf(stderr, "wave_out: the play did not finish\n");
            return 3;
        }
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        player.GetUpdateController()->Run();
        Sleep(5);
    }
    std::printf("wave_out: finished\n");
    return 0;
}
