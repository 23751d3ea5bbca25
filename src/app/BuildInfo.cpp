// The build's identity, shown by `hole --version`.
namespace hole_app {
const char* BuildVersion() { return "0.1.0"; }
}  // namespace hole_app
