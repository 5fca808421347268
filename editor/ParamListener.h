#pragma once
// An observer of the plug-in's host parameters. The editor keeps a list of them (its root layer
// joins it while the editor is open); nothing notifies them yet.
class CParamListener {
 public:
  virtual ~CParamListener() = default;
  virtual void OnParamChanged(int /*index*/, float /*value*/) {}
};
