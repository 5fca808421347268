#pragma once
// Where the plug-in's bundle is: the .so sits in <bundle>/Contents/x86_64-linux/, its
// resources in <bundle>/Contents/Resources/. The bundle is installed as <name>.vst, but a copy
// in a folder of any other name is the same bundle.
#include <string>

namespace plimb2 {

// The bundle folder that holds soPath: soPath has the shape
// <bundle>/Contents/<architecture>/<file>, and the answer is the <bundle> folder, whatever its
// name; empty for a path of any other shape.
std::string BundleFolderFor(const std::string& soPath);
// The resources folder of the bundle that holds soPath (with a trailing '/'); empty when the
// path is not inside a bundle folder of that shape.
std::string ResourcesFolderFor(const std::string& soPath);
// The file this code was loaded from (dladdr), with every link and relative part resolved;
// empty when unknown.
std::string LoadedFromPath();
// ResourcesFolderFor(LoadedFromPath()).
std::string BundleResourcesFolder();

}  // namespace plimb2
