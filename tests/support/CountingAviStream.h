#pragma once
// CountingAviStream: an AVI stream that passes every call on to a real one
// and counts the reads of samples, so that a test can see when a reader of
// the stream goes to the file. The test keeps it on its stack; its own
// reference counting is not used.
#include <windows.h>
#include <vfw.h>

class CountingAviStream : public IAVIStream {
public:
    explicit CountingAviStream(IAVIStream* inner) : inner(inner) {}

    STDMETHODIMP QueryInterface(REFIID riid, LPVOID* object) override { return inner->QueryInterface(riid, object); }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP Create(LPARAM first, LPARAM second) override { return inner->Create(first, second); }
    STDMETHODIMP Info(AVISTREAMINFOW* info, LONG size) override { return inner->Info(info, size); }
    STDMETHODIMP_(LONG) FindSample(LONG position, LONG flags) override { return inner->FindSample(position, flags); }
    STDMETHODIMP ReadFormat(LONG position, LPVOID format, LONG* size) override {
        return inner->ReadFormat(position, format, size);
    }
    STDMETHODIMP SetFormat(LONG position, LPVOID format, LONG size) override {
        return inner->SetFormat(position, format, size);
    }
    STDMETHODIMP Read(LONG start, LONG samples, LPVOID buffer, LONG size, LONG* bytes, LONG* samplesRead) override {
        ++reads;
        return inner->Read(start, samples, buffer, size, bytes, samplesRead);
    }
    STDMETHODIMP Write(LONG start, LONG samples, LPVOID buffer, LONG size, DWORD flags, LONG* written,
                       LONG* bytesWritten) override {
        return inner->Write(start, samples, buffer, size, flags, written, bytesWritten);
    }
    STDMETHODIMP Delete(LONG start, LONG samples) override { return inner->Delete(start, samples); }
    STDMETHODIMP ReadData(DWORD tag, LPVOID data, LONG* size) override { return inner->ReadData(tag, data, size); }
    STDMETHODIMP WriteData(DWORD tag, LPVOID data, LONG size) override { return inner->WriteData(tag, data, size); }
    STDMETHODIMP SetInfo(AVISTREAMINFOW* info, LONG size) override { return inner->SetInfo(info, size); }

    int reads = 0;

private:
    IAVIStream* inner;
};
