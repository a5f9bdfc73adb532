#pragma once

// The publication container's exceptions. They are thrown by value and caught
// by reference. Record readers catch only the non-fatal family, which stands
// for a record that is missing or ends early and turns into default values;
// the others end the whole read.
class VRSFileException {
public:
    virtual ~VRSFileException() = default;
};

class VRSFileNonFatalException : public VRSFileException {};

// A record ended before the bytes asked for, or there was no data to read.
class VRSFileIncompleteReadException : public VRSFileNonFatalException {};

// No entry of the current folder (or of the top-level table) matched.
class VRSFileFolderNotFoundException : public VRSFileNonFatalException {};

// A stream could not be cloned, skipped or read.
class VRSFileErrorException : public VRSFileException {};

// The folder structure contradicts itself.
class VRSFileCorruptFileException : public VRSFileException {};

// A file object was used against its rules; names the place that found it.
class VRSFileAssertException : public VRSFileException {
public:
    VRSFileAssertException(const char* sourceFile, int line) : sourceFile(sourceFile), line(line) {}

    const char* GetSourceFile() const { return sourceFile; }
    int GetLine() const { return line; }

private:
    const char* sourceFile; // a __FILE__ text, static for the whole run
    int line;
};
