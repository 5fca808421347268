-- Drives Ardour's headless Lua session tool for host_ardour_session_test, on the dummy backend.
-- ARDOUR_TEST_PHASE "create": a new session with one MIDI track holding the plug-in;
-- "reopen": the saved session loaded again. It prints the plug-in's 128 program names as Ardour
-- lists them ("program <n> <name>"): on a reopen at once, while the plug-in's sync may still run,
-- as Ardour looks on a real reopen; else once the file ARDOUR_TEST_GO exists. Either way it
-- prints "ready", waits for that file, saves the session, prints "saved" and ends.
local dir = assert(os.getenv("ARDOUR_TEST_SESSION_DIR"))
local name = assert(os.getenv("ARDOUR_TEST_SESSION_NAME"))
local go = assert(os.getenv("ARDOUR_TEST_GO"))
local phase = assert(os.getenv("ARDOUR_TEST_PHASE"))
local pluginName = "PLIMB2 Plug-In Editor"

local function fail(text)
  print("failed: " .. text)
  io.stdout:flush()
  os.exit(1)
end

if not AudioEngine:set_backend("None (Dummy)", "", "") then fail("no dummy backend") end

local plugin
if phase == "create" then
  if not create_session(dir, name, 48000) then fail("session not created") end
  local midi = ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1)
  local audio = ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2)
  local tracks = Session:new_midi_track(midi, audio, true, ARDOUR.PluginInfo(), nil, nil, 1, "PLIMB2",
                                        ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
  if tracks:empty() then fail("no MIDI track") end
  local processor = ARDOUR.LuaAPI.new_plugin(Session, pluginName, ARDOUR.PluginType.LXVST, "")
  if processor:isnil() then fail("the plug-in is not in Ardour's list") end
  if tracks:front():add_processor_by_index(processor, 0, nil, true) ~= 0 then fail("plug-in not added") end
  plugin = processor:to_insert():plugin(0)
elseif phase == "reopen" then
  if not load_session(dir, name) then fail("session not loaded") end
  for route in Session:get_routes():iter() do
    local processor = route:nth_plugin(0)
    if not processor:isnil() and processor:name() == pluginName then plugin = processor:to_insert():plugin(0) end
  end
  if not plugin then fail("no plug-in in the reopened session") end
else
  fail("unknown phase " .. phase)
end
-- Ardour reads a VST's program names once, at the first look, and keeps them.
local function listNames()
  for i = 0, 127 do
    local preset = plugin:preset_by_uri(string.format("VST:%s:%04d", plugin:unique_id(), i))
    print(string.format("program %d %s", i, preset and preset.label or ""))
  end
end

if phase == "reopen" then listNames() end
print("ready")
io.stdout:flush()

while true do
  local file = io.open(go)
  if file then
    file:close()
    break
  end
  ARDOUR.LuaAPI.usleep(100000)
end

if phase ~= "reopen" then listNames() end
if Session:save_state("", false, false, false, false, false) ~= 0 then fail("session not saved") end
print("saved")
io.stdout:flush()
